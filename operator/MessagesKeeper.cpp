/*
 * Ties the status line's messages to their file: a change starts a one-shot timer, and its end
 * writes the whole list.
 */
#include "operator/MessagesKeeper.h"

#include "operator/StatusLine.h"
#include "textconv/Exception.h"

namespace dravo {

MessagesKeeper::MessagesKeeper(StatusLine &line, DataFolder folder, const Clock &clock)
    : QObject(&line), m_line(line), m_folder(std::move(folder)), m_file(m_folder.messagesFile())
{
    // Done before the connection below, so putting the messages back does not itself cause a
    // write.
    m_line.restoreMessages(m_file.read(clock()));
    m_soon.setSingleShot(true);
    m_soon.setInterval(WriteAfter);
    connect(&m_soon, &QTimer::timeout, this, &MessagesKeeper::writeNow);
    // A running timer is not restarted, so steady repeats cannot put the write off.
    connect(&m_line, &StatusLine::messagesKept, this, [this] {
        if (!m_soon.isActive())
            m_soon.start();
    });
}

void MessagesKeeper::writeNow()
{
    m_soon.stop();
    const std::deque<KeptMessage> &kept = m_line.lastMessages();
    try {
        m_folder.ensureExists();
        m_file.write(QList<KeptMessage>(kept.cbegin(), kept.cend()));
        m_failureTold = false;
    } catch (const Exception &e) {
        // The flag is set before showError, whose message starts the timer again; a second failure
        // is then silent and the round ends.
        if (!std::exchange(m_failureTold, true))
            m_line.showError(e.message());
    }
}

} // namespace dravo
