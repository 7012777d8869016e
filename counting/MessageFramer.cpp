#include "counting/MessageFramer.h"

#include <utility>

MessageFramer::MessageFramer(std::chrono::milliseconds idleTimeout)
{
    m_idleTimer.setSingleShot(true);
    m_idleTimer.setInterval(idleTimeout);
    QObject::connect(&m_idleTimer, &QTimer::timeout, &m_idleTimer, [this] { flushPending(); });
}

QList<QByteArray> MessageFramer::feed(const QByteArray &bytes)
{
    QList<QByteArray> messages;
    int overflows = 0;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype carriageReturn = bytes.indexOf('\r', start);
        const qsizetype end = carriageReturn < 0 ? bytes.size() : carriageReturn;
        appendToLine(QByteArrayView(bytes).sliced(start, end - start), overflows);
        if (carriageReturn < 0)
            break;
        messages.append(m_line);
        m_line.clear();
        m_overlongLine = false;
        start = carriageReturn + 1;
    }

    // Only a line still open needs the quiet gap that ends it.
    if (m_line.isEmpty())
        m_idleTimer.stop();
    else
        m_idleTimer.start();

    for (int i = 0; i < overflows; ++i) {
        if (onOverflow)
            onOverflow(QStringLiteral("Слишком длинное сообщение счетчика: больше %1 байт без конца строки")
                           .arg(MaxMessageLength));
    }
    return messages;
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
        m_line = m_line.last(MaxMessageLength - part.size());
        m_line.append(part);
    }
}

void MessageFramer::flushPending()
{
    m_idleTimer.stop();
    // A quiet gap also ends an overlong line: what follows it is a new message.
    m_overlongLine = false;
    if (m_line.isEmpty())
        return;
    const QByteArray message = std::exchange(m_line, {});
    if (onIdleMessage)
        onIdleMessage(message);
}

void MessageFramer::clear()
{
    m_idleTimer.stop();
    m_line.clear();
    m_overlongLine = false;
}
