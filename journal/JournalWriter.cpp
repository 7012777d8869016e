#include "journal/JournalWriter.h"

#include "journal/JournalDatabase.h"
#include "journal/SharedJournal.h"
#include "textconv/Exception.h"

JournalWriter::JournalWriter(QString file, JournalSettings settings, Clock clock, std::chrono::milliseconds retryAfter)
    : m_file(std::move(file)), m_settings(std::move(settings)), m_clock(std::move(clock)), m_retryAfter(retryAfter)
{
}

JournalWriter::~JournalWriter() = default;

void JournalWriter::start()
{
    m_retry = new QTimer(this);
    m_retry->setSingleShot(true);
    m_retry->setInterval(m_retryAfter);
    connect(m_retry, &QTimer::timeout, this, [this] {
        writePending();
        sendQueued();
    });
    if (!m_settings.problem.isEmpty())
        emit problem(m_settings.problem);
    if (m_settings.server)
        m_shared = std::make_unique<SharedJournal>(*m_settings.server, m_settings.press);
    if (openLocal())
        sendQueued();
}

bool JournalWriter::openLocal()
{
    if (m_refused)
        return false;
    if (m_local && m_local->isWritable())
        return true;
    try {
        m_local = std::make_unique<JournalDatabase>(m_file, m_clock);
        const QString notice = m_local->openForWriting();
        if (!notice.isEmpty())
            emit problem(notice);
        if (!m_local->isWritable()) {
            m_refused = true;
            m_local.reset();
            return false;
        }
        m_local->closeInterruptedSessions();
        return true;
    } catch (const Exception &e) {
        m_local.reset();
        report(m_localProblem, e.message(), e.message());
        tryAgainLater();
        return false;
    }
}

void JournalWriter::save(const RunRecord &record, const QList<CountSample> &newSamples)
{
    // Only the newest state of a record matters; its timeline points all do.
    if (m_havePending && m_pendingRecord.id != record.id)
        writePending();
    m_pendingRecord = record;
    m_pendingSamples += newSamples;
    m_havePending = true;
    writePending();
    if (!m_havePending && record.end != SessionEnd::Open)
        sendQueued();
}

void JournalWriter::writePending()
{
    if (!m_havePending || !openLocal())
        return;
    try {
        m_local->save(m_pendingRecord, m_pendingSamples);
        m_havePending = false;
        m_pendingSamples.clear();
        m_localProblem.clear();
    } catch (const Exception &e) {
        report(m_localProblem, e.message(), e.message());
        // A connection that failed once is opened afresh next time.
        m_local.reset();
        tryAgainLater();
    }
}

void JournalWriter::sendQueued()
{
    if (!m_shared || !m_local)
        return;
    try {
        m_shared->sendQueued(*m_local);
        m_serverProblem.clear();
    } catch (const SharedJournal::Unreachable &e) {
        // An outage is one problem, though the server's reason may read differently from
        // one try to the next (gone, starting up, refusing).
        report(m_serverProblem, QStringLiteral("unreachable"), e.message());
        tryAgainLater();
    } catch (const Exception &e) {
        report(m_serverProblem, e.message(), e.message());
        tryAgainLater();
    }
}

void JournalWriter::report(QString &lastTold, const QString &kind, const QString &message)
{
    if (kind == lastTold)
        return;
    lastTold = kind;
    emit problem(message);
}

void JournalWriter::tryAgainLater()
{
    if (m_retry && !m_retry->isActive())
        m_retry->start();
}
