/*
 * Keeps the newest state of a session's record and its unsaved timeline points in memory until the
 * press's journal file has taken them. Saves, retries and closing go through writePending(), which
 * opens the file through openLocal() when needed; a failure in either drops the connection and
 * starts the retry timer. start() comes first, since it makes that timer.
 */
#include "journal/JournalWriter.h"

#include "journal/JournalDatabase.h"
#include "textconv/Exception.h"

namespace dravo {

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
        if (openLocal())
            writePending();
    });
    if (!m_settings.problem.isEmpty())
        emit problem(m_settings.problem);
    openLocal();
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
        // A journal left alone, such as one of a newer version, throws nothing; m_refused then
        // stops further openings and retries.
        if (!m_local->isWritable()) {
            m_refused = true;
            m_local.reset();
            return false;
        }
        // Repeated at each opening, before anything is written: the setting lives in the
        // connection object, which starts out queueing.
        if (!m_settings.server)
            m_local->keepNoQueueForServer();
        m_local->closeInterruptedSessions();
        // A reopening after a failure is not announced again; only recordsQueued() goes out each
        // time.
        if (!std::exchange(m_openedOnce, true)) {
            if (const auto job = m_local->unfinishedJob())
                emit unfinishedJobFound(*job);
            emit opened();
        }
        emit recordsQueued();
        return true;
    } catch (const Exception &e) {
        m_local.reset();
        report(e.message());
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
}

void JournalWriter::setStopReason(const QString &runId, const QDateTime &stopStarted, const QString &reason)
{
    // The stop may belong to a record still waiting in memory, so that is written first.
    writePending();
    if (!openLocal())
        return;
    try {
        m_local->setStopReason(runId, stopStarted, reason);
        emit recordsQueued();
    } catch (const Exception &e) {
        report(e.message());
    }
}

std::optional<RunRecord> JournalWriter::lastSession()
{
    if (m_havePending)
        return m_pendingRecord;
    if (!openLocal())
        return std::nullopt;
    try {
        return m_local->lastSession();
    } catch (const Exception &e) {
        report(e.message());
        return std::nullopt;
    }
}

void JournalWriter::writePending()
{
    if (!m_havePending || !openLocal())
        return;
    try {
        m_local->save(m_pendingRecord, m_pendingSamples);
        // Cleared only after save() returns. It writes in one transaction, so points 1 to 3 that
        // failed go again together with point 4, none of them twice.
        m_havePending = false;
        m_pendingSamples.clear();
        m_told.cleared();
        if (!m_toldMessage.isEmpty())
            emit problemEnded(std::exchange(m_toldMessage, QString()));
        emit recordsQueued();
    } catch (const Exception &e) {
        report(e.message());
        // A connection that failed once is opened afresh next time.
        m_local.reset();
        tryAgainLater();
    }
}

void JournalWriter::close()
{
    writePending();
    if (!m_local)
        return;
    try {
        m_local->foldWriteAheadLog();
    } catch (const Exception &) {
        // The window is gone and nothing is lost: SQLite reads the log beside the file at
        // the next start, and folds it then.
    }
    m_local.reset();
}

void JournalWriter::report(const QString &message)
{
    // The text is kept for problemEnded(), which the next successful write sends. Notices from
    // openLocal() bypass this and get no end.
    if (m_told.isNews(message)) {
        m_toldMessage = message;
        emit problem(message);
    }
}

void JournalWriter::tryAgainLater()
{
    // A running timer is left alone: saves failing every few seconds would otherwise keep pushing
    // the retry back. Before start() there is no timer.
    if (m_retry && !m_retry->isActive())
        m_retry->start();
}

} // namespace dravo
