#include "journal/WorkerThread.h"

#include <QMutex>
#include <QObject>
#include <QThread>

#include <algorithm>
#include <utility>
#include <vector>

namespace dravo {

namespace {

// Threads left running, until they end: kept here so that they stay owned by someone.
QMutex leftRunningLock;
std::vector<QThread *> leftRunning;

void forget(QThread *thread)
{
    const QMutexLocker locker(&leftRunningLock);
    leftRunning.erase(std::remove(leftRunning.begin(), leftRunning.end(), thread), leftRunning.end());
}

} // namespace

WorkerThread::WorkerThread(const QString &name) : m_thread(new QThread)
{
    m_thread->setObjectName(name);
}

WorkerThread::~WorkerThread()
{
    stop();
}

void WorkerThread::start(QObject *worker)
{
    m_worker = worker;
    worker->moveToThread(m_thread);
    QObject::connect(m_thread, &QThread::finished, worker, &QObject::deleteLater);
    m_thread->start();
}

bool WorkerThread::stop(std::chrono::milliseconds patience)
{
    if (std::exchange(m_stopped, true))
        return true;
    // Queued behind the work already asked for: a quit at once would drop it unseen.
    if (m_worker)
        QMetaObject::invokeMethod(m_worker, [thread = m_thread] { thread->quit(); }, Qt::QueuedConnection);
    else
        m_thread->quit();
    if (m_thread->wait(QDeadlineTimer(patience))) {
        delete m_thread;
        return true;
    }
    // Whatever waits in the queue is dropped now, and the work under way stops at its
    // next step if it can.
    m_thread->requestInterruption();
    m_thread->quit();
    // Destroying a running thread would end the program. It is kept until it ends, then
    // deleted in the thread that made it, or never, when the process ends first.
    QThread *thread = m_thread;
    {
        const QMutexLocker locker(&leftRunningLock);
        leftRunning.push_back(thread);
    }
    QObject::connect(thread, &QThread::finished, thread, [thread] {
        forget(thread);
        thread->deleteLater();
    });
    if (thread->isFinished()) {
        forget(thread);
        thread->deleteLater();
    }
    return false;
}

bool WorkerThread::anyLeftRunning()
{
    const QMutexLocker locker(&leftRunningLock);
    return std::any_of(leftRunning.begin(), leftRunning.end(), [](QThread *thread) { return !thread->isFinished(); });
}

} // namespace dravo
