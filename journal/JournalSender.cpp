#include "journal/JournalSender.h"

#include "journal/JournalDatabase.h"
#include "journal/SharedJournal.h"
#include "textconv/Exception.h"

namespace dravo {

JournalSender::JournalSender(QString file, ServerSettings server, QString press, std::chrono::milliseconds retryAfter)
    : m_file(std::move(file)), m_server(std::move(server)), m_press(std::move(press)), m_retry(this),
      m_firstWait(retryAfter), m_outageWait(retryAfter), m_refusalWait(retryAfter)
{
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, [this] {
        m_outage = false;
        sendRound(true);
    });
}

// The connections close on the sender's thread, which made them.
JournalSender::~JournalSender() = default;

void JournalSender::sendQueued()
{
    // After an outage the retry sends everything; until then each try would cost a
    // connection attempt, and the press writes every few seconds.
    if (m_outage)
        return;
    sendRound(false);
}

void JournalSender::sendRound(bool tryRefusedAgain)
{
    try {
        if (!m_local) {
            auto local = std::make_unique<JournalDatabase>(m_file);
            local->openForSending();
            m_local = std::move(local);
        }
        if (!m_shared)
            m_shared = std::make_unique<SharedJournal>(m_server, m_press);
        m_shared->sendQueued(*m_local, tryRefusedAgain ? SharedJournal::Refused::TryAgain : SharedJournal::Refused::Wait);
        m_outageWait = m_firstWait;
        if (!m_shared->refused().isEmpty()) {
            if (!m_retry.isActive())
                retryLater(m_refusalWait);
            return;
        }
        m_refusalWait = m_firstWait;
        m_retry.stop();
        m_told.cleared();
        if (!m_toldMessage.isEmpty())
            emit problemEnded(std::exchange(m_toldMessage, QString()));
        return;
    } catch (const SharedJournal::Unreachable &e) {
        // An outage is one problem, though the server's reason may read differently from
        // one try to the next (gone, starting up, refusing).
        report(QStringLiteral("unreachable"), e.message());
    } catch (const SharedJournal::Unanswered &e) {
        report(QStringLiteral("unanswered"), e.message());
    } catch (const Exception &e) {
        if (m_shared && !m_shared->refused().isEmpty()) {
            // The same records refused again are no news, though the server's reason may
            // name the time of each try.
            QStringList ids = m_shared->refused().values();
            ids.sort();
            report(ids.join(u' '), e.message());
            m_outageWait = m_firstWait;
            if (tryRefusedAgain || !m_retry.isActive())
                retryLater(m_refusalWait);
            return;
        }
        report(e.message(), e.message());
    }
    m_outage = true;
    retryLater(m_outageWait);
}

void JournalSender::retryLater(std::chrono::milliseconds &wait)
{
    m_retry.start(wait);
    wait = std::min<std::chrono::milliseconds>(wait * 2, LongestWait);
}

void JournalSender::report(const QString &kind, const QString &message)
{
    if (m_told.isNews(kind)) {
        m_toldMessage = message;
        emit problem(message);
    }
}

} // namespace dravo
