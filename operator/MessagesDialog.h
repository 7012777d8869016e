#pragma once

#include "operator/StatusLine.h"

#include <QDialog>

class QPlainTextEdit;

namespace dravo {

// The status line's last messages with their times, oldest first, to read back what went
// by and to copy for a technician.
class MessagesDialog : public QDialog
{
    Q_OBJECT
public:
    MessagesDialog(QWidget *parent, const StatusLine &statusLine);

    // The messages as listed, a line each.
    QString listed() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    const StatusLine &m_statusLine;
    QPlainTextEdit *m_list;
};

} // namespace dravo
