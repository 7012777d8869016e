/*
 * Adapts the main window to the LastParamsTarget interface, so the code that loads and saves the
 * parameters needs no knowledge of the controls. TForm1 creates one briefly for each load and
 * save.
 */
#pragma once

#include "storage/LastParams.h"

class TForm1;

// The main window's settings controls as the last-parameters file reads and writes them.
class MainSettings : public LastParamsTarget
{
public:
    explicit MainSettings(TForm1 &form) : m_form(form) {}

    bool keepLastRun() const override;
    void setKeepLastRun(bool checked) override;
    QString runText() const override;
    void setRunText(const QString &text) override;
    int bundleSizeIndex() const override;
    void setBundleSizeIndex(int index) override;
    bool com1Checked() const override;
    void setCom1Checked(bool checked) override;
    bool com2Checked() const override;
    void setCom2Checked(bool checked) override;
    int formatIndex() const override;
    void setFormatIndex(int index) override;

private:
    // Not owned: the form and its controls must exist for as long as this object is used.
    TForm1 &m_form;
};
