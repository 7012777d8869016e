#include "journal/WorkerThread.h"

#include <QMutex>
#include <QObject>
#include <QThread>

#include <algorithm>
#include <utility>
#include <vector>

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
    worker->moveToThread(m_thread);
    QObject::connect(m_thread, &QThread::finished, worker, &QObject::deleteLater);
    m_thread->start();
}

bool WorkerThread::stop(std::chrono::milliseconds patience)
{
    if (std::exchange(m_stopped, true))
        return true;
    m_thread->requestInterruption();
    m_thread->quit();
    if (m_thread->wait(patience.count())) {
        delete m_thread;
        return true;
    }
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
