#include "journal/WorkerThread.h"

#include <QObject>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>

namespace dravo {

using namespace std::chrono_literals;

namespace {

// What a worker did: each piece of work it finished counts one, its end a hundred; and
// whether a piece of work found itself asked to stop.
struct Done
{
    std::atomic<int> count{0};
    std::atomic<bool> askedToStop{false};
    std::atomic<bool> letGo{false};
};

class Worker : public QObject
{
public:
    explicit Worker(std::shared_ptr<Done> done) : m_done(std::move(done)) {}
    ~Worker() override { m_done->count += 100; }

    // As a send to a server does: waits for its peer, not for the request to stop.
    void waitForPeer()
    {
        while (!m_done->letGo)
            QThread::msleep(1);
        m_done->count += 1;
    }
    // As the sender does between two records: looks whether it is to stop, and works on.
    void step()
    {
        if (QThread::currentThread()->isInterruptionRequested())
            m_done->askedToStop = true;
        else
            m_done->count += 1;
    }

    void post(void (Worker::*work)())
    {
        QMetaObject::invokeMethod(this, [this, work] { (this->*work)(); }, Qt::QueuedConnection);
    }

private:
    std::shared_ptr<Done> m_done;
};

} // namespace

TEST(WorkerThread, WorkAskedForBeforeTheStopIsDoneWithinThePatienceAndTheWorkerGoesWithTheThread)
{
    auto done = std::make_shared<Done>();
    WorkerThread thread(QStringLiteral("test-worker"));
    auto *worker = new Worker(done);
    thread.start(worker);
    worker->post(&Worker::waitForPeer);
    for (int i = 0; i < 3; ++i)
        worker->post(&Worker::step);
    done->letGo = true;
    EXPECT_TRUE(thread.stop(5s));
    EXPECT_FALSE(done->askedToStop) << "asked to stop while within the patience";
    EXPECT_EQ(done->count, 4 + 100) << "all four pieces done, then the worker deleted";
    EXPECT_FALSE(WorkerThread::anyLeftRunning());
}

TEST(WorkerThread, AThreadStillBusyAfterThePatienceIsLeftRunningAskedToStopAndForgottenOnceItEnds)
{
    auto done = std::make_shared<Done>();
    {
        WorkerThread thread(QStringLiteral("test-worker"));
        auto *worker = new Worker(done);
        thread.start(worker);
        worker->post(&Worker::waitForPeer);
        worker->post(&Worker::step);
        EXPECT_FALSE(thread.stop(200ms));
        EXPECT_TRUE(WorkerThread::anyLeftRunning());
    }
    EXPECT_TRUE(WorkerThread::anyLeftRunning()) << "the thread outlives its owner";
    done->letGo = true;
    EXPECT_TRUE(QTest::qWaitFor([] { return !WorkerThread::anyLeftRunning(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return done->count == 1 + 100; }, 5000))
        << "the work under way finished, the work queued behind it dropped or told to stop, the worker deleted: "
        << done->count;
}

} // namespace dravo
