/*
 * Splits incoming bytes at carriage returns and carries an unfinished line in m_line from one
 * feed() to the next. A line that gets no carriage return leaves through releaseIfQuiet(), once
 * the deadline counted from the last arrival is reached. Both ways out empty m_line and clear the
 * overlong flag, so the next line starts afresh.
 */
#include "counting/MessageFramer.h"
#include "textconv/Wording.h"

#include <utility>

namespace dravo {

MessageFramer::MessageFramer(std::chrono::milliseconds quietTime) : m_quietTime(quietTime) {}

MessageFramer::Framed MessageFramer::feed(QByteArrayView bytes, Clock::time_point arrivedAt)
{
    Framed framed;
    m_lastArrival = arrivedAt;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype carriageReturn = bytes.indexOf('\r', start);
        const qsizetype end = carriageReturn < 0 ? bytes.size() : carriageReturn;
        appendToLine(bytes.sliced(start, end - start), framed.overflows);
        if (carriageReturn < 0)
            break;
        // Two carriage returns in a row give an empty message, and a line feed after one stays as
        // the first byte of the next message.
        framed.messages.append(std::exchange(m_line, {}));
        m_overlongLine = false;
        start = carriageReturn + 1;
    }
    return framed;
}

void MessageFramer::appendToLine(QByteArrayView part, int &overflows)
{
    if (m_line.size() + part.size() <= MaxMessageLength) {
        m_line.append(part);
        return;
    }
    if (!m_overlongLine) {
        m_overlongLine = true;
        ++overflows;
    }
    // Only the end of an overlong line can hold a message: noise before it costs nothing.
    if (part.size() >= MaxMessageLength) {
        m_line = part.last(MaxMessageLength).toByteArray();
    } else {
        // Holding 60 bytes when 10 more arrive, it keeps the last 54 and adds the 10, which makes
        // 64. last() is within range, since the two sizes together exceed the limit.
        m_line = m_line.last(MaxMessageLength - part.size());
        m_line.append(part);
    }
}

std::optional<MessageFramer::Clock::time_point> MessageFramer::quietDeadline() const
{
    if (m_line.isEmpty())
        return std::nullopt;
    return m_lastArrival + m_quietTime;
}

std::optional<QByteArray> MessageFramer::releaseIfQuiet(Clock::time_point now)
{
    const auto deadline = quietDeadline();
    if (!deadline || now < *deadline)
        return std::nullopt;
    // A quiet gap also ends an overlong line: what follows it is a new message.
    m_overlongLine = false;
    return std::exchange(m_line, {});
}

void MessageFramer::clear()
{
    m_line.clear();
    m_overlongLine = false;
}

QString MessageFramer::overflowText()
{
    return wording("MessageFramer", "Слишком длинное сообщение счетчика: больше %1 байт без конца строки").arg(MaxMessageLength);
}

} // namespace dravo
