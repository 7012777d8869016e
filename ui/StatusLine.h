#pragma once

#include "controls/StatusSink.h"

#include <QLabel>

// A line along the bottom of the main window for errors of the counter device, which keeps
// sending: a modal box per error would pile up. The same error again counts as a repeat.
class StatusLine : public QLabel, public StatusSink
{
public:
    explicit StatusLine(QWidget *parent);

    void showError(const QString &message) override;
    void clearError() override;

    const QString &lastMessage() const { return m_message; }
    int repeats() const { return m_repeats; }

private:
    QString m_message;
    int m_repeats = 0;
};
