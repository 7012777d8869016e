#include "journal/Journal.h"

#include "journal/JournalWriter.h"

#include <QMetaObject>

Journal::Journal(QString file, JournalSettings settings, Clock clock, std::chrono::milliseconds retryAfter)
    : m_file(std::move(file)), m_settings(std::move(settings)), m_thread(new QThread),
      m_writer(new JournalWriter(m_file, m_settings, std::move(clock), retryAfter))
{
    m_thread->setObjectName(QStringLiteral("journal"));
    m_writer->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_writer, &QObject::deleteLater);
    connect(m_writer, &JournalWriter::problem, this, &Journal::problem, Qt::QueuedConnection);
    m_thread->start();
    QMetaObject::invokeMethod(m_writer, &JournalWriter::start, Qt::QueuedConnection);
}

Journal::~Journal()
{
    waitUntilWritten();
    m_thread->quit();
    // A shared journal that does not answer holds its thread until its time-outs run out;
    // the program does not wait that long, and the thread is left to the end of the process.
    if (m_thread->wait(std::chrono::seconds(10)))
        delete m_thread;
}

void Journal::save(const RunRecord &record, const QList<CountSample> &newSamples)
{
    QMetaObject::invokeMethod(
        m_writer, [writer = m_writer, record, newSamples] { writer->save(record, newSamples); }, Qt::QueuedConnection);
}

void Journal::waitUntilWritten()
{
    if (m_thread->isRunning())
        QMetaObject::invokeMethod(m_writer, &JournalWriter::settle, Qt::BlockingQueuedConnection);
}
