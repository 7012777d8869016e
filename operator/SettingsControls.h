/*
 * Adapts the main window's controls to the LastParamsTarget interface, so that the code which
 * stores the last parameters needs to know nothing of widgets. It holds only references to
 * controls made elsewhere.
 */
#pragma once

#include "storage/LastParams.h"

namespace dravo {

class CheckMenuItem;
class Selector;
class TextField;

// The main window's settings controls as the last-parameters file reads and writes them.
class SettingsControls : public LastParamsTarget
{
public:
    // The controls must outlive this object. The two port items have the same type, so swapping
    // them would compile and exchange the ports' stored checks.
    SettingsControls(CheckMenuItem &keepLastRun, TextField &run, Selector &bundleSize, CheckMenuItem &com1,
                     CheckMenuItem &com2, Selector &format)
        : m_keepLastRun(keepLastRun), m_run(run), m_bundleSize(bundleSize), m_com1(com1), m_com2(com2),
          m_format(format)
    {
    }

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
    // References, so an object stays tied to the controls it was made with and cannot be assigned
    // to another set.
    CheckMenuItem &m_keepLastRun;
    TextField &m_run;
    Selector &m_bundleSize;
    CheckMenuItem &m_com1;
    CheckMenuItem &m_com2;
    Selector &m_format;
};

} // namespace dravo
