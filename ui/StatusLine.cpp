#include "ui/StatusLine.h"

#include "controls/Colour.h"
#include "textconv/ErrorText.h"

namespace {

// clGrayText of the classic look: what is no longer news.
const QColor pastColour(128, 128, 128);

} // namespace

StatusLine::StatusLine(QWidget *parent, Clock clock, std::chrono::milliseconds fadeAfter)
    : QLabel(parent), m_clock(std::move(clock)), m_fadeAfter(fadeAfter)
{
    setObjectName(QStringLiteral("StatusLine"));
    setIndent(6);
    // Room for a line with descenders and a margin below them, whether or not it shows one.
    setFixedHeight(fontMetrics().height() + 6);
    m_speed = new QLabel(this);
    m_speed->setObjectName(QStringLiteral("StatusSpeed"));
    m_speed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette speedColours = m_speed->palette();
    speedColours.setColor(QPalette::WindowText, toQColor(Colour::Navy));
    m_speed->setPalette(speedColours);
    m_speed->hide();
    render();
}

void StatusLine::showSpeed(const QString &text)
{
    if (text == m_speed->text())
        return;
    m_speed->setText(text);
    placeSpeed();
}

QString StatusLine::shownSpeed() const
{
    return m_speed->isVisibleTo(this) ? m_speed->text() : QString();
}

void StatusLine::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    placeSpeed();
}

// The speed takes the right end only where the message leaves it free.
void StatusLine::placeSpeed()
{
    const int margin = 6;
    const int speedWidth = m_speed->fontMetrics().horizontalAdvance(m_speed->text());
    const int messageEnd = text().isEmpty() ? 0 : indent() + fontMetrics().horizontalAdvance(text()) + 3 * margin;
    const bool room = !m_speed->text().isEmpty() && messageEnd + speedWidth + margin <= width();
    m_speed->setGeometry(width() - speedWidth - margin, 0, speedWidth, height());
    m_speed->setVisible(room);
}

void StatusLine::showError(const QString &message)
{
    show(message, State::Present);
}

void StatusLine::showDeviceLost(const QString &message)
{
    show(message, State::DeviceLost);
}

void StatusLine::show(const QString &message, State state)
{
    const bool again = m_state != State::Empty && message == m_message;
    m_repeats = again ? m_repeats + 1 : 1;
    m_message = message;
    m_shownAt = m_clock();
    m_state = state;
    render();
}

void StatusLine::noteGoodMessage()
{
    if (m_state != State::Present)
        return;
    const auto since = std::chrono::milliseconds(m_shownAt.msecsTo(m_clock()));
    if (since < m_fadeAfter)
        return;
    m_state = State::Past;
    render();
}

void StatusLine::sessionStarted()
{
    m_state = State::Empty;
    m_message.clear();
    m_repeats = 0;
    render();
}

void StatusLine::readyEntered()
{
    if (m_state == State::Past) {
        sessionStarted();
        return;
    }
    if (m_state != State::Empty) {
        m_state = State::Past;
        render();
    }
}

void StatusLine::render()
{
    QString shown;
    if (m_state != State::Empty) {
        const QString time = m_shownAt.toString(QStringLiteral("HH:mm:ss"));
        shown = m_state == State::Past ? QStringLiteral("последняя ошибка %1: %2").arg(time, errorBoxText(m_message))
                                       : QStringLiteral("%1 %2").arg(time, errorBoxText(m_message));
        if (m_repeats > 1)
            shown += QStringLiteral("  (×%1 подряд)").arg(m_repeats);
    }
    QPalette p = palette();
    p.setColor(QPalette::WindowText, m_state == State::Past ? pastColour : toQColor(Colour::Red));
    setPalette(p);
    setText(shown);
    setToolTip(shown);
    placeSpeed();
}
