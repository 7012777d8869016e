/*
 * Shows one message with its time, and the speed or a silence text at the right end. Messages
 * enter through show, which counts repeats, records them through keep and calls render; render
 * builds the text and colour, then placeSpeed lays out the right end. noteGoodMessage and
 * readyEntered turn news into past, and sessionStarted empties the line. The kept messages are
 * separate: emptying the line leaves them alone.
 */
#include "ui/StatusLine.h"

#include "controls/Colour.h"
#include "textconv/ErrorText.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// clGrayText of the classic look: what is no longer news.
const QColor pastColour(128, 128, 128);
constexpr int gap = 6;

} // namespace

StatusLine::StatusLine(QWidget *parent, Clock clock, std::chrono::milliseconds fadeAfter)
    : QLabel(parent), m_clock(std::move(clock)), m_fadeAfter(fadeAfter)
{
    setObjectName(QStringLiteral("StatusLine"));
    setIndent(gap);
    // Room for a line with descenders and a margin below them, whether or not it shows one.
    setFixedHeight(fontMetrics().height() + gap);
    setCursor(Qt::PointingHandCursor);
    // Must exist before render, which reaches it through placeSpeed.
    m_speed = new QLabel(this);
    m_speed->setObjectName(QStringLiteral("StatusSpeed"));
    m_speed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_speed->hide();
    render();
}

void StatusLine::showSpeed(const QString &text)
{
    m_speedText = text;
    placeSpeed();
}

void StatusLine::showSilence(const QString &text)
{
    m_silenceText = text;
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

// The speed, or a silent line, keeps the right end whatever the message: a notice may stand
// for an hour, and the figure may not go with it. The message is shortened before it.
void StatusLine::placeSpeed()
{
    // Silence wins over the speed, which stays in m_speedText and returns once the silence text is
    // empty.
    const bool silent = !m_silenceText.isEmpty();
    const QString shown = silent ? m_silenceText : m_speedText;
    if (shown != m_speed->text())
        m_speed->setText(shown);
    // The label sets its own text colour; otherwise it would inherit the message's colour from
    // this widget.
    QPalette colours = m_speed->palette();
    colours.setColor(QPalette::WindowText, toQColor(silent ? Colour::Red : Colour::Navy));
    m_speed->setPalette(colours);
    const int speedWidth = m_speed->fontMetrics().horizontalAdvance(shown);
    m_speed->setGeometry(width() - speedWidth - gap, 0, speedWidth, height());
    m_speed->setVisible(!shown.isEmpty());
    update();
}

// The line takes the width the window gives it and never asks for more: a long message
// is shortened, the window keeps its size.
QSize StatusLine::sizeHint() const
{
    return {0, height()};
}

QSize StatusLine::minimumSizeHint() const
{
    return sizeHint();
}

int StatusLine::textRoom() const
{
    const int speedRoom = m_speed->isVisibleTo(this) ? m_speed->width() + 2 * gap : gap;
    return std::max(0, width() - indent() - speedRoom);
}

QString StatusLine::drawnText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, textRoom());
}

// Replaces QLabel's own drawing, so text() keeps the whole message while the shortened one is
// painted.
void StatusLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(indent(), 0, textRoom(), height()), Qt::AlignLeft | Qt::AlignVCenter, drawnText());
}

void StatusLine::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
    QLabel::mousePressEvent(event);
}

void StatusLine::showError(const QString &message)
{
    show(message, State::Present);
}

void StatusLine::showDeviceLost(const QString &message)
{
    show(message, State::DeviceLost);
}

void StatusLine::showNotice(const QString &message)
{
    show(message, State::Notice);
}

void StatusLine::show(const QString &message, State state)
{
    // Compared before m_message is overwritten. An emptied line has an empty m_message, so the
    // state is checked too. A message already turned grey still counts as repeated and becomes
    // news again.
    const bool again = m_state != State::Empty && message == m_message;
    m_repeats = again ? m_repeats + 1 : 1;
    keep(message, again);
    m_message = message;
    m_shownAt = m_clock();
    m_state = state;
    render();
}

void StatusLine::keep(const QString &message, bool again)
{
    // A repeat updates the newest entry's time and count instead of adding one, so a stream of
    // equal errors does not push out the older messages.
    if (again && !m_kept.empty()) {
        m_kept.back().at = m_clock();
        m_kept.back().repeats = m_repeats;
    } else {
        m_kept.push_back({m_clock(), message});
        if (m_kept.size() > KeptMessages)
            m_kept.pop_front();
    }
    emit messagesKept();
}

void StatusLine::restoreMessages(const QList<Entry> &earlier)
{
    // Takes the earlier list, oldest first, from its end, so the newest survive: with room for
    // three, D kept and A, B, C earlier, the result is B, C, D.
    for (auto each = earlier.crbegin(); each != earlier.crend() && m_kept.size() < KeptMessages; ++each)
        m_kept.push_front(*each);
    emit messagesKept();
}

void StatusLine::noteGoodMessage()
{
    if (m_state != State::Present)
        return;
    // No timer runs: the error fades only when a good message comes late enough. With the default
    // five seconds, one after 4.9 s changes nothing and one after 5 s turns it grey. A lost device
    // or a notice does not fade here.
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
    // An error still red survives the first ready as past and is cleared by the next; a notice
    // goes at once.
    if (m_state == State::Past || m_state == State::Notice) {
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
    p.setColor(QPalette::WindowText, m_state == State::Past     ? pastColour
                                     : m_state == State::Notice ? toQColor(Colour::Navy)
                                                                : toQColor(Colour::Red));
    setPalette(p);
    setText(shown);
    // The tooltip holds the full text, which the line may show shortened.
    setToolTip(shown);
    placeSpeed();
}
