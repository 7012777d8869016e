#include "journal/JournalDatabase.h"
#include "support/QtPrinters.h"
#include "testkit/ProgramHarness.h"

#include <QDateTime>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

// A power cut or a kill in the middle of a session costs at most the last ten seconds of
// its record, and the record reads "interrupted" at the next start.
TEST(KilledProgram, TheSessionIsKeptToItsLastTenSecondsAndReadsInterrupted)
{
    QTemporaryDir home;
    QProcess counting;
    counting.start(QStringLiteral(COUNTING_UNTIL_KILLED), {home.path()});
    ASSERT_TRUE(counting.waitForStarted());

    // Shown counts by the child's clock; kill once a few journal writes have happened.
    QList<std::pair<qint64, qint64>> shown;
    QByteArray pending;
    const auto readShown = [&] {
        pending += counting.readAllStandardOutput();
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QList<QByteArray> parts = pending.left(end).split(' ');
            pending.remove(0, end + 1);
            if (parts.size() == 2)
                shown.append({parts[0].toLongLong(), parts[1].toLongLong()});
        }
        return !shown.isEmpty() && shown.last().first >= 12'000;
    };
    ASSERT_TRUE(QTest::qWaitFor(readShown, 30'000)) << "the child counted " << shown.size() << " copies";
    ::kill(pid_t(counting.processId()), SIGKILL);
    counting.waitForFinished();
    readShown();
    const qint64 killedAt = shown.last().first;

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
    qint64 shownTenSecondsBefore = 0;
    for (const auto &[at, count] : shown) {
        if (at <= killedAt - 10'000)
            shownTenSecondsBefore = count;
    }
    const qint64 recorded = run.countAtEnd.toLongLong();
    EXPECT_GE(recorded, shownTenSecondsBefore) << "more than ten seconds lost";
    EXPECT_LE(recorded, shown.last().second);
    ASSERT_FALSE(journal.samplesOf(run.id).isEmpty());
    EXPECT_LE(journal.samplesOf(run.id).last().count, recorded);
}
