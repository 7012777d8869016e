#include "journal/CountingChild.h"
#include "journal/JournalDatabase.h"
#include "support/QtPrinters.h"
#include "testkit/ProgramHarness.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace dravo {

// A power cut or a kill in the middle of a session costs at most the last ten seconds of
// its record, and the record reads "interrupted" at the next start.
TEST(KilledProgram, TheSessionIsKeptToItsLastTenSecondsAndReadsInterrupted)
{
    QTemporaryDir home;
    qint64 killedAt = 0;
    qint64 shownTenSecondsBefore = 0;
    qint64 lastShown = 0;
    {
        CountingChild counting(home.path());
        // Kill once a few journal writes have happened.
        ASSERT_TRUE(counting.countsFor(0, 12'000)) << "the child counted " << counting.shown().size() << " copies";
        counting.kill();
        killedAt = counting.lastShownAt();
        shownTenSecondsBefore = counting.countShownAt(killedAt - 10'000);
        lastShown = counting.shown().last().second;
    }

    ProgramHarness next(home.path());
    next.start();
    next.stop();

    JournalDatabase journal(next.dataFolder().journalFile());
    ASSERT_TRUE(journal.openForReading());
    const QList<RunRecord> runs =
        journal.runsStartedBetween(QDateTime::currentDateTime().addDays(-1), QDateTime::currentDateTime().addDays(1));
    ASSERT_EQ(runs.size(), 1);
    const RunRecord run = journal.record(runs.first().id);
    EXPECT_EQ(run.end, SessionEnd::Interrupted);
    const qint64 recorded = run.countAtEnd.toLongLong();
    EXPECT_GE(recorded, shownTenSecondsBefore) << "more than ten seconds lost";
    EXPECT_LE(recorded, lastShown);
    EXPECT_EQ(run.countedCopies, recorded) << "counted from 0, as far as it was recorded";
    ASSERT_FALSE(journal.samplesOf(run.id).isEmpty());
    EXPECT_EQ(journal.samplesOf(run.id).last().count, recorded) << "its chart ends at its last stored count";
}

// Killed in the middle of a run and started again in a new session, not "Продолжить тираж":
// the counter went on from its own count, and each copy is counted once.
TEST(KilledProgram, ANewSessionAfterACrashCountsOnFromTheCounter)
{
    QTemporaryDir home;
    qint64 killedAtCount = 0;
    {
        CountingChild counting(home.path());
        // Past the first write of the session under way.
        ASSERT_TRUE(counting.countsFor(0, 7'000)) << "the child counted " << counting.shown().size() << " copies";
        counting.kill();
        killedAtCount = counting.shown().last().second;
    }
    {
        CountingChild counting(home.path(), killedAtCount + 1);
        ASSERT_TRUE(counting.countsFor(0, 3'000)) << "the child counted " << counting.shown().size() << " copies";
        ASSERT_GE(counting.closeWindow(), 0);
    }

    JournalDatabase journal(ProgramHarness(home.path()).dataFolder().journalFile());
    ASSERT_TRUE(journal.openForReading());
    const QList<RunRecord> runs =
        journal.runsStartedBetween(QDateTime::currentDateTime().addDays(-1), QDateTime::currentDateTime().addDays(1));
    ASSERT_EQ(runs.size(), 2);
    const RunRecord &again = runs.last();
    EXPECT_EQ(again.countAtStart, QStringLiteral("0")) << "the window starts from nothing";
    EXPECT_GT(runs.first().countedCopies, 0);
    EXPECT_GT(again.countAtEnd.toLongLong(), killedAtCount);
    EXPECT_EQ(runs.first().countedCopies + again.countedCopies, again.countAtEnd.toLongLong())
        << "the copies of the first session once, then those after them";
}

// Killed while the press stood longer than the works's shortest stop: the stop under way is in
// the journal, ended at the last moment known, for a reason to be given to it; and the chart
// has the press standing from where its count stopped.
TEST(KilledProgram, AStopUnderWayIsKeptEndedAtTheLastMomentKnown)
{
    QTemporaryDir home;
    ProgramHarness(home.path()).writeDataFile(QStringLiteral("journal.ini"), "[stops]\nminimum_seconds=10\n");
    qint64 standingCount = 0;
    QDateTime killedAt;
    {
        CountingChild counting(home.path());
        ASSERT_TRUE(counting.countsFor(0, 2'000)) << "the child counted " << counting.shown().size() << " copies";
        counting.goQuiet();
        QTest::qWait(23'000);
        counting.kill();
        killedAt = QDateTime::currentDateTime();
        standingCount = counting.shown().last().second;
    }

    ProgramHarness next(home.path());
    next.start();
    next.stop();

    JournalDatabase journal(next.dataFolder().journalFile());
    ASSERT_TRUE(journal.openForReading());
    const QList<RunRecord> runs = journal.runsStartedBetween(killedAt.addDays(-1), killedAt.addDays(1));
    ASSERT_EQ(runs.size(), 1);
    const RunRecord run = journal.record(runs.first().id);
    EXPECT_EQ(run.countAtEnd.toLongLong(), standingCount);
    ASSERT_EQ(run.stops.size(), 1);
    const PressStop &stop = run.stops.first();
    EXPECT_EQ(stop.endedAt, run.endedAt) << "ended at the last moment written";
    EXPECT_LE(stop.endedAt.msecsTo(killedAt), 5'500) << "written as it grew, every five seconds";
    EXPECT_GE(stop.seconds(), 10);
    EXPECT_EQ(run.stoppedSeconds, stop.seconds());

    const QList<CountSample> points = journal.samplesOf(run.id);
    const auto standingBegan = std::find_if(points.begin(), points.end(),
                                            [&](const CountSample &point) { return point.at == stop.startedAt; });
    ASSERT_NE(standingBegan, points.end()) << "a point where the count began to stand";
    EXPECT_EQ(standingBegan->count, standingCount);
}

} // namespace dravo
