#include "journal/Journal.h"

#include "journal/JournalSender.h"
#include "journal/JournalWriter.h"
#include "journal/WorkerThread.h"

#include <QMetaObject>

Journal::Journal(QString file, JournalSettings settings, Clock clock, std::chrono::milliseconds retryAfter)
    : m_file(std::move(file)), m_settings(std::move(settings)), m_writerThread(new QThread),
      m_writer(new JournalWriter(m_file, m_settings, std::move(clock), retryAfter))
{
    m_writerThread->setObjectName(QStringLiteral("journal"));
    m_writer->moveToThread(m_writerThread);
    connect(m_writerThread, &QThread::finished, m_writer, &QObject::deleteLater);
    connect(m_writer, &JournalWriter::problem, this, &Journal::problem, Qt::QueuedConnection);
    connect(m_writer, &JournalWriter::unfinishedJobFound, this, &Journal::unfinishedJobFound, Qt::QueuedConnection);
    if (m_settings.server) {
        auto *sender = new JournalSender(m_file, *m_settings.server, m_settings.press, retryAfter);
        connect(sender, &JournalSender::problem, this, &Journal::problem, Qt::QueuedConnection);
        connect(m_writer, &JournalWriter::recordsQueued, sender, &JournalSender::sendQueued, Qt::QueuedConnection);
        m_senderThread = std::make_unique<WorkerThread>(QStringLiteral("shared-journal"));
        m_senderThread->start(sender);
    }
    m_writerThread->start();
    QMetaObject::invokeMethod(m_writer, &JournalWriter::start, Qt::QueuedConnection);
}

Journal::~Journal()
{
    waitUntilWritten();
    // The sender goes first, so that what it confirms in its patience is folded in too.
    if (m_senderThread)
        m_senderThread->stop(SenderPatienceAtClose);
    QMetaObject::invokeMethod(m_writer, &JournalWriter::close, Qt::BlockingQueuedConnection);
    m_writerThread->quit();
    m_writerThread->wait();
    delete m_writerThread;
}

void Journal::save(const RunRecord &record, const QList<CountSample> &newSamples)
{
    QMetaObject::invokeMethod(
        m_writer, [writer = m_writer, record, newSamples] { writer->save(record, newSamples); }, Qt::QueuedConnection);
}

void Journal::waitUntilWritten()
{
    QMetaObject::invokeMethod(m_writer, &JournalWriter::settle, Qt::BlockingQueuedConnection);
}
