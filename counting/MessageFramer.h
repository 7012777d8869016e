#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>

namespace dravo {

// Cuts the counter's byte stream into messages. A carriage return ends a message; a
// message the device leaves unterminated is released once the line itself has been quiet
// for the quiet time, judged by the times its bytes arrived, never by when someone gets
// round to asking. Of a line longer than MaxMessageLength only its last MaxMessageLength
// bytes are kept, so noise on the line never costs the message after it and a broken
// device cannot grow the buffer.
class MessageFramer
{
public:
    using Clock = std::chrono::steady_clock;

    static constexpr qsizetype MaxMessageLength = 64;
    static constexpr std::chrono::milliseconds DefaultQuietTime{50};

    // What one read came to.
    struct Framed
    {
        // The messages it completed, in order, without their carriage returns.
        QList<QByteArray> messages;
        // The lines that grew overlong in it (each line once).
        int overflows = 0;
    };

    explicit MessageFramer(std::chrono::milliseconds quietTime = DefaultQuietTime);

    // Appends one read that arrived at the given time. Bytes after its last carriage return
    // wait for the next read.
    Framed feed(QByteArrayView bytes, Clock::time_point arrivedAt);

    // When an unterminated message is due to be released if nothing more arrives; none
    // while no message is open.
    std::optional<Clock::time_point> quietDeadline() const;

    // The unterminated message, once the line has been quiet for the quiet time by `now`.
    // The caller has taken in everything the line already holds: bytes still waiting mean
    // the line was not quiet.
    std::optional<QByteArray> releaseIfQuiet(Clock::time_point now);

    // Forgets any partial message (the port opens or closes).
    void clear();

    // The status line's text for an overlong line.
    static QString overflowText();

private:
    void appendToLine(QByteArrayView part, int &overflows);

    std::chrono::milliseconds m_quietTime;
    QByteArray m_line;
    bool m_overlongLine = false;
    Clock::time_point m_lastArrival;
};

} // namespace dravo
