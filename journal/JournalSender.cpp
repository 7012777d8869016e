#include "journal/JournalSender.h"

#include "journal/JournalDatabase.h"
#include "journal/SharedJournal.h"
#include "textconv/Exception.h"

JournalSender::JournalSender(QString file, ServerSettings server, QString press, std::chrono::milliseconds retryAfter)
    : m_file(std::move(file)), m_server(std::move(server)), m_press(std::move(press)), m_retry(this)
{
    m_retry.setSingleShot(true);
    m_retry.setInterval(retryAfter);
    connect(&m_retry, &QTimer::timeout, this, &JournalSender::sendQueued);
}

// The connections close on the sender's thread, which made them.
JournalSender::~JournalSender() = default;

void JournalSender::sendQueued()
{
    m_retry.stop();
    try {
        if (!m_local) {
            auto local = std::make_unique<JournalDatabase>(m_file);
            local->openForSending();
            m_local = std::move(local);
        }
        if (!m_shared)
            m_shared = std::make_unique<SharedJournal>(m_server, m_press);
        m_shared->sendQueued(*m_local);
        m_told.cleared();
        return;
    } catch (const SharedJournal::Unreachable &e) {
        // An outage is one problem, though the server's reason may read differently from
        // one try to the next (gone, starting up, refusing).
        report(QStringLiteral("unreachable"), e.message());
    } catch (const SharedJournal::Unanswered &e) {
        report(QStringLiteral("unanswered"), e.message());
    } catch (const Exception &e) {
        report(e.message(), e.message());
    }
    m_retry.start();
}

void JournalSender::report(const QString &kind, const QString &message)
{
    if (m_told.isNews(kind))
        emit problem(message);
}
