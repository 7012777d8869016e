#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>

// Cuts the counter's byte stream into messages. A carriage return ends a message; a
// message the device leaves unterminated is released once the line has been quiet for
// the idle time. Of a line longer than MaxMessageLength only its last MaxMessageLength
// bytes are kept, so noise on the line never costs the message after it and a broken
// device cannot grow the buffer.
class MessageFramer
{
public:
    static constexpr qsizetype MaxMessageLength = 64;
    static constexpr std::chrono::milliseconds DefaultIdleTimeout{50};

    explicit MessageFramer(std::chrono::milliseconds idleTimeout = DefaultIdleTimeout);

    // Appends one read; returns the messages it completes, in order, without their
    // carriage returns. Bytes after the last carriage return wait for the next read.
    QList<QByteArray> feed(const QByteArray &bytes);

    // Releases the unterminated message through onIdleMessage, as the idle timer does.
    void flushPending();

    // Forgets any partial message and stops the idle timer.
    void clear();

    // A message released by the quiet line rather than a carriage return.
    std::function<void(QByteArray)> onIdleMessage;
    // A line grew overlong (once a line). Called before feed() returns, once the whole read has been
    // framed; the messages of that read only reach the caller if it does not throw.
    std::function<void(QString)> onOverflow;

private:
    void appendToLine(QByteArrayView part, int &overflows);

    QByteArray m_line;
    bool m_overlongLine = false;
    QTimer m_idleTimer;
};
