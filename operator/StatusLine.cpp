/*
 * Draws one line from things kept apart: a standing offer, the current message with its state, and
 * the speed or silence text at the right end. The show functions set the message, record it
 * through keep, which emits messagesKept, and end in render; render rebuilds the text, tooltip and
 * colour, and paintEvent draws the parts shortened to the room left. A good message, a new session
 * or the entry into Ready can make an error past or clear it, but leaves a lasting error alone
 * while it is the one shown.
 */
#include "operator/StatusLine.h"

#include "controls/Colour.h"
#include "textconv/ErrorText.h"
#include "textconv/FigureText.h"
#include "textconv/Wording.h"

#include <QMouseEvent>
#include <QPainter>

namespace dravo {

namespace {

// clGrayText of the classic look: what is no longer news.
const QColor pastColour(128, 128, 128);
// Serves as the left indent, the spare height, the right margin and the space between message and
// speed.
constexpr int gap = 6;
// Between a standing offer and an error shown after it.
const QString afterOffer = QStringLiteral("   ");

} // namespace

StatusLine::StatusLine(QWidget *parent, Clock clock, std::chrono::milliseconds fadeAfter)
    : QLabel(parent), m_clock(std::move(clock)), m_fadeAfter(fadeAfter)
{
    setObjectName(QStringLiteral("StatusLine"));
    setIndent(gap);
    // Room for a line with descenders and a margin below them, whether or not it shows one.
    setFixedHeight(fontMetrics().height() + gap);
    setCursor(Qt::PointingHandCursor);
    m_speed = new QLabel(this);
    m_speed->setObjectName(QStringLiteral("StatusSpeed"));
    m_speed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_speed->hide();
    // Must come after m_speed is made, as render ends in placeSpeed, which uses it.
    render();
}

void StatusLine::showSpeed(const QString &text)
{
    m_speedText = text;
    placeSpeed();
}

// An empty text ends the silence; the speed text was kept meanwhile and comes back at once.
void StatusLine::showSilence(const QString &text)
{
    m_silenceText = text;
    placeSpeed();
}

QString StatusLine::shownSpeed() const
{
    // Asked relative to this line, so the answer holds even while the window itself is not on the
    // screen.
    return m_speed->isVisibleTo(this) ? m_speed->text() : QString();
}

void StatusLine::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    // No layout holds the speed label, so its place at the right end is worked out again at a new
    // width.
    placeSpeed();
}

// The speed, or a silent line, keeps the right end whatever the message: a notice may stand
// for an hour, and the figure may not go with it. The message is shortened before it.
void StatusLine::placeSpeed()
{
    const bool silent = !m_silenceText.isEmpty();
    const QString shown = silent ? m_silenceText : m_speedText;
    if (shown != m_speed->text())
        m_speed->setText(shown);
    QPalette colours = m_speed->palette();
    colours.setColor(QPalette::WindowText, toQColor(silent ? Colour::Red : Colour::Navy));
    m_speed->setPalette(colours);
    const int speedWidth = m_speed->fontMetrics().horizontalAdvance(shown);
    m_speed->setGeometry(width() - speedWidth - gap, 0, speedWidth, height());
    m_speed->setVisible(!shown.isEmpty());
    // The room for the message depends on the speed's width, so the line is drawn again too.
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
    // With a width of 400, an indent of 6 and a speed 80 wide, 400 - 6 - (80 + 12) leaves 302 for
    // the message.
    const int speedRoom = m_speed->isVisibleTo(this) ? m_speed->width() + 2 * gap : gap;
    return std::max(0, width() - indent() - speedRoom);
}

// A standing offer first, in navy, and the error after it in its own colour, each shortened
// to the room left.
StatusLine::DrawnParts StatusLine::drawnParts() const
{
    const QString error = errorText();
    DrawnParts parts;
    int room = textRoom();
    if (!m_offer.isEmpty()) {
        // The separator is shortened together with the offer, so its width is already counted when
        // the error gets what is left.
        parts.offer = fontMetrics().elidedText(error.isEmpty() ? m_offer : m_offer + afterOffer, Qt::ElideRight, room);
        room = std::max(0, room - fontMetrics().horizontalAdvance(parts.offer));
    }
    parts.error = fontMetrics().elidedText(error, Qt::ElideRight, room);
    return parts;
}

QString StatusLine::drawnText() const
{
    const DrawnParts parts = drawnParts();
    return parts.offer + parts.error;
}

// Drawn here and not by QLabel, because offer and error have different colours and the label's
// text holds both unshortened.
void StatusLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const DrawnParts parts = drawnParts();
    QRect room(indent(), 0, textRoom(), height());
    painter.setPen(toQColor(Colour::Navy));
    painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter, parts.offer);
    room.setLeft(room.left() + fontMetrics().horizontalAdvance(parts.offer));
    // The colour render chose for the state.
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter, parts.error);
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

// Being in a state of its own, this message is not faded by noteGoodMessage, which acts on Present
// only.
void StatusLine::showDeviceLost(const QString &message)
{
    show(message, State::DeviceLost);
}

void StatusLine::showNotice(const QString &message)
{
    // A notice takes the place of an offer, while showError leaves the offer standing.
    m_offer.clear();
    show(message, State::Notice);
}

void StatusLine::showOffer(const QString &message)
{
    // The message and its state are not touched, so an error already shown stays, drawn after the
    // offer.
    m_offer = message;
    keep(message, false);
    render();
}

void StatusLine::showLastingError(const QString &message)
{
    // Remembered apart from the message with its own time, so that noteGoodMessage can put it back
    // after another error has covered it.
    m_lasting = message;
    m_lastingAt = m_clock();
    show(message, State::Present);
}

void StatusLine::lastingErrorEnded(const QString &message)
{
    // The end of some other state must not end the one remembered now.
    if (message != m_lasting)
        return;
    // Asked before the clearing, which would make the answer false. If another message covers the
    // lasting one, it is just forgotten and the line stays as it is.
    const bool shown = showsLastingError();
    m_lasting.clear();
    if (shown) {
        m_state = State::Past;
        render();
    }
}

bool StatusLine::showsLastingError() const
{
    return !m_lasting.isEmpty() && m_state == State::Present && m_message == m_lasting;
}

void StatusLine::show(const QString &message, State state)
{
    // Worked out before the message and state are overwritten. The same text three times running
    // gives 1, 2, 3, also when it had turned past in between; after clearError the count starts at
    // 1.
    const bool again = m_state != State::Empty && message == m_message;
    m_repeats = again ? m_repeats + 1 : 1;
    keep(message, again);
    m_message = message;
    m_shownAt = m_clock();
    m_shownAtMsecs = m_shownAt.toMSecsSinceEpoch();
    m_state = state;
    render();
}

void StatusLine::keep(const QString &message, bool again)
{
    // A repeat renews the newest entry's time and count instead of adding one, so a message
    // repeated on end does not push the older ones out.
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
    // Walks from the newest back, putting each in front, so the order is kept and the oldest are
    // dropped. With room for two, earlier A, B, C gives B, C.
    for (auto each = earlier.crbegin(); each != earlier.crend() && m_kept.size() < KeptMessages; ++each)
        m_kept.push_front(*each);
    emit messagesKept();
}

void StatusLine::noteGoodMessage()
{
    if (m_state != State::Present || showsLastingError())
        return;
    // Counted from the last showing, so a repeat starts the wait again. With a fade time of 5000
    // ms, a good message after 3000 ms changes nothing and one after 5000 ms does.
    const auto since = std::chrono::milliseconds(msecsSinceEpoch(m_clock) - m_shownAtMsecs);
    if (since < m_fadeAfter)
        return;
    if (!m_lasting.isEmpty()) {
        // The error over it is past; the state that lasts is still news.
        m_message = m_lasting;
        // The lasting error returns with the time it first came, not the present one. The state is
        // still Present, so it again counts as the one shown.
        m_shownAt = m_lastingAt;
        m_shownAtMsecs = m_shownAt.toMSecsSinceEpoch();
        m_repeats = 1;
    } else {
        m_state = State::Past;
    }
    render();
}

void StatusLine::sessionStarted()
{
    m_offer.clear();
    if (!showsLastingError())
        clearError();
    render();
}

// Leaves the drawing to the caller and does not touch the lasting error or the offer.
void StatusLine::clearError()
{
    m_state = State::Empty;
    m_message.clear();
    m_repeats = 0;
}

// An error leaves in two steps: the first entry into Ready turns it past, and the next one clears
// it if nothing new came. A notice goes at the first.
void StatusLine::readyEntered()
{
    if (showsLastingError())
        return;
    // Counting has not begun: an offer still stands.
    if (m_state == State::Past || m_state == State::Notice) {
        clearError();
        render();
        return;
    }
    if (m_state != State::Empty) {
        m_state = State::Past;
        render();
    }
}

// Builds the time, the message and, from the second showing on, the count; a past error is
// introduced as the last one.
QString StatusLine::errorText() const
{
    if (m_state == State::Empty)
        return {};
    const QString time = secondText(m_shownAt.time());
    QString shown = m_state == State::Past ? wording("StatusLine", "последняя ошибка %1: %2").arg(time, errorBoxText(m_message))
                                           : QStringLiteral("%1 %2").arg(time, errorBoxText(m_message));
    if (m_repeats > 1)
        shown += wording("StatusLine", "  (×%1 подряд)").arg(m_repeats);
    return shown;
}

void StatusLine::render()
{
    const QString error = errorText();
    const QString shown = m_offer.isEmpty() ? error : error.isEmpty() ? m_offer : m_offer + afterOffer + error;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, m_state == State::Past     ? pastColour
                                     : m_state == State::Notice ? toQColor(Colour::Navy)
                                                                : toQColor(Colour::Red));
    setPalette(p);
    // The whole text is set even though paintEvent may draw less; the tooltip lets the operator
    // read what was cut off.
    setText(shown);
    setToolTip(shown);
    placeSpeed();
}

} // namespace dravo
