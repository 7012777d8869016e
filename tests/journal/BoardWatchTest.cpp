// A board watching the shared journal: a press's write reaches it within a second, by the
// server's word rather than by its reading every few seconds.
#include "journal/BoardWatch.h"
#include "journal/ServerFixture.h"
#include "journal/WorkerThread.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

namespace dravo {

namespace {

using BoardWatchTest = ServerTest;

} // namespace

// Sends one open session to the server again and again with a growing count, while a watch on a
// worker thread reports what it reads through signals. Each pass saves locally, sends, then waits
// for the latest read to show the new count.
TEST_F(BoardWatchTest, APresssWriteReachesTheBoardWithinASecond)
{
    // The tables, as a press's first connection makes them.
    auto local = localJournal();
    RunRecord run = finishedRecord(QStringLiteral("Ротация 1"), zonedTime(12, 16, QTime(8, 0), 180));
    run.end = SessionEnd::Open;
    run.countAtEnd = QStringLiteral("100");
    local->save(run, {});
    SharedJournal press(server(), run.press);
    ASSERT_EQ(press.sendQueued(*local), 1);

    WorkerThread thread(QStringLiteral("board"));
    auto *watch = new BoardWatch(server());
    // The spies are attached before the thread starts, so the first read cannot be missed.
    QSignalSpy readsSeen(watch, &BoardWatch::read);
    QSignalSpy problems(watch, &BoardWatch::problem);
    thread.start(watch);
    // Invoked by the meta-object system so that it runs in the thread the watch belongs to.
    QMetaObject::invokeMethod(watch, &BoardWatch::start);
    ASSERT_TRUE(readsSeen.wait(5'000));
    ASSERT_EQ(readsSeen.last().first().value<QList<SharedJournal::PressNow>>().value(0).session.countAtEnd,
              QStringLiteral("100"));

    for (const int count : {200, 300, 400}) {
        SCOPED_TRACE(count);
        run.countAtEnd = QString::number(count);
        local->save(run, {});
        // The printed time includes the sending, but the one-second limit below begins only after
        // sendQueued has returned.
        QElapsedTimer sinceWritten;
        sinceWritten.start();
        ASSERT_EQ(press.sendQueued(*local), 1);
        const bool seen = QTest::qWaitFor(
            [&] {
                // An empty list gives a default record through value(0), so the wait goes on.
                return !readsSeen.isEmpty()
                    && readsSeen.last().first().value<QList<SharedJournal::PressNow>>().value(0).session.countAtEnd
                           == run.countAtEnd;
            },
            1'000);
        // A late count does not end the test, so the remaining counts are still tried.
        EXPECT_TRUE(seen) << "the board did not see the write within a second";
        std::printf("[ measured ] written to seen on the board: %lld ms\n", sinceWritten.elapsed());
    }
    EXPECT_TRUE(problems.isEmpty());
    thread.stop();
}

} // namespace dravo
