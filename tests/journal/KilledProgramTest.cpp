#include "journal/CountingChild.h"
#include "journal/JournalDatabase.h"
#include "support/QtPrinters.h"
#include "testkit/ProgramHarness.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
