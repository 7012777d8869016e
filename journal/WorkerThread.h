#pragma once

#include <QString>

#include <chrono>

class QObject;
class QThread;

namespace dravo {

// A thread for work that may wait on a network peer (the shared journal's server). Ending
// it waits only so long: a thread still busy by then is left to finish on its own, never
// destroyed while it runs, and a process that ends before it must end without waiting for
// it (anyLeftRunning()). Work on it checks QThread::isInterruptionRequested() between steps.
class WorkerThread
{
public:
    static constexpr std::chrono::milliseconds DefaultPatience{1000};

    explicit WorkerThread(const QString &name);
    // Stops with the default patience unless stopped already.
    ~WorkerThread();
    WorkerThread(const WorkerThread &) = delete;
    WorkerThread &operator=(const WorkerThread &) = delete;

    // Moves the worker onto the thread and starts it. The worker is deleted on the thread
    // when the thread ends; it must have no parent, and must not end the thread itself.
    void start(QObject *worker);
    // Lets the work asked of the worker so far be done and ends the thread, waiting for that
    // at most `patience`; then asks the work to stop and leaves the thread to end on its
    // own. False when it was left running.
    bool stop(std::chrono::milliseconds patience = DefaultPatience);

    // Whether a thread left running is still busy: the process must then end without
    // running its static destructors, which the thread may still reach.
    static bool anyLeftRunning();

private:
    QThread *m_thread;
    QObject *m_worker = nullptr;
    bool m_stopped = false;
};

} // namespace dravo
