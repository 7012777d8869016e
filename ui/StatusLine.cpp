#include "ui/StatusLine.h"

#include "controls/Colour.h"
#include "textconv/ErrorText.h"

StatusLine::StatusLine(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("StatusLine"));
    QPalette p = palette();
    p.setColor(QPalette::WindowText, toQColor(Colour::Red));
    setPalette(p);
    setIndent(6);
}

void StatusLine::showError(const QString &message)
{
    m_repeats = message == m_message ? m_repeats + 1 : 1;
    m_message = message;
    QString shown = errorBoxText(message);
    if (m_repeats > 1)
        shown += QStringLiteral("  (×%1)").arg(m_repeats);
    setText(shown);
    setToolTip(shown);
}

void StatusLine::clearError()
{
    m_message.clear();
    m_repeats = 0;
    clear();
    setToolTip(QString());
}
