/*
 * Passes the window's calls to a writer object that lives on a thread of its own, and brings the
 * problems of writer, check and sender back as queued signals. The constructor only wires the
 * objects and posts the writer's first event; start() sets the threads going. save() and
 * setStopReason() post and return, so they are carried out in the order of the calls, while
 * lastSession() and waitUntilWritten() block until what was posted before them is done.
 */
#include "journal/Journal.h"

#include "journal/JournalCheck.h"
#include "journal/JournalSender.h"
#include "journal/JournalWriter.h"
#include "journal/WorkerThread.h"

#include <QMetaObject>

namespace dravo {

Journal::Journal(QString file, JournalSettings settings, Clock clock, std::chrono::milliseconds retryAfter,
                 Opening opening)
    : m_file(std::move(file)), m_settings(std::move(settings)), m_writerThread(new QThread),
      m_writer(new JournalWriter(m_file, m_settings, std::move(clock), retryAfter)),
      m_checkThread(std::make_unique<WorkerThread>(QStringLiteral("journal-check"))), m_check(new JournalCheck(m_file))
{
    m_writerThread->setObjectName(QStringLiteral("journal"));
    m_writer->moveToThread(m_writerThread);
    // The writer belongs to its thread, so it is deleted there as the thread finishes, not by this
    // class.
    connect(m_writerThread, &QThread::finished, m_writer, &QObject::deleteLater);
    connect(m_writer, &JournalWriter::problem, this, &Journal::problem, Qt::QueuedConnection);
    connect(m_writer, &JournalWriter::problemEnded, this, &Journal::problemEnded, Qt::QueuedConnection);
    connect(m_writer, &JournalWriter::unfinishedJobFound, this, &Journal::unfinishedJobFound, Qt::QueuedConnection);
    // The whole file is checked once the journal has opened and answered what a start asks.
    connect(m_writer, &JournalWriter::opened, m_check, &JournalCheck::check, Qt::QueuedConnection);
    connect(m_check, &JournalCheck::problem, this, &Journal::problem, Qt::QueuedConnection);
    if (m_settings.server) {
        m_sender = new JournalSender(m_file, *m_settings.server, m_settings.press, retryAfter);
        connect(m_sender, &JournalSender::problem, this, &Journal::problem, Qt::QueuedConnection);
        connect(m_sender, &JournalSender::problemEnded, this, &Journal::problemEnded, Qt::QueuedConnection);
        connect(m_writer, &JournalWriter::recordsQueued, m_sender, &JournalSender::sendQueued, Qt::QueuedConnection);
        m_senderThread = std::make_unique<WorkerThread>(QStringLiteral("shared-journal"));
    }
    // Posted before any save can be, so the writer's start() is the first call it handles, however
    // late the thread itself begins.
    QMetaObject::invokeMethod(m_writer, &JournalWriter::start, Qt::QueuedConnection);
    if (opening == Opening::Now)
        start();
}

void Journal::start()
{
    if (std::exchange(m_started, true))
        return;
    if (m_senderThread)
        m_senderThread->start(std::exchange(m_sender, nullptr));
    m_checkThread->start(std::exchange(m_check, nullptr));
    m_writerThread->start();
}

Journal::~Journal()
{
    // What was handed over before the threads ran is written all the same.
    start();
    // This blocks on the writer's event loop, which is why start() comes first: on a thread never
    // started the wait would not end.
    waitUntilWritten();
    // The sender goes first, so that what it confirms in its patience is folded in too.
    m_checkThread->stop(CheckPatienceAtClose);
    if (m_senderThread)
        m_senderThread->stop(SenderPatienceAtClose);
    // Blocking, so that the close is complete before quit() ends the event loop that has to run
    // it.
    QMetaObject::invokeMethod(m_writer, &JournalWriter::close, Qt::BlockingQueuedConnection);
    m_writerThread->quit();
    m_writerThread->wait();
    delete m_writerThread;
}

void Journal::save(const RunRecord &record, const QList<CountSample> &newSamples)
{
    // The lambda holds copies of the record and the samples, so the caller may change its own at
    // once.
    QMetaObject::invokeMethod(
        m_writer, [writer = m_writer, record, newSamples] { writer->save(record, newSamples); }, Qt::QueuedConnection);
}

void Journal::setStopReason(const QString &runId, const QDateTime &stopStarted, const QString &reason)
{
    QMetaObject::invokeMethod(
        m_writer, [writer = m_writer, runId, stopStarted, reason] { writer->setStopReason(runId, stopStarted, reason); },
        Qt::QueuedConnection);
}

std::optional<RunRecord> Journal::lastSession()
{
    // With Opening::Later the thread may not run yet, and the blocking call below would then wait
    // forever.
    start();
    std::optional<RunRecord> last;
    QMetaObject::invokeMethod(
        m_writer, [writer = m_writer] { return writer->lastSession(); }, Qt::BlockingQueuedConnection, &last);
    return last;
}

void Journal::waitUntilWritten()
{
    QMetaObject::invokeMethod(m_writer, &JournalWriter::settle, Qt::BlockingQueuedConnection);
}

} // namespace dravo
