// The shared journal's server hung while the press counts, as the program meets it in a
// process of its own: the press's journal goes on being written, a kill costs no more than
// without a server, closing does not wait for the server, and what waited arrives once the
// server answers again.
#include "journal/CountingChild.h"
#include "journal/JournalDatabase.h"
#include "journal/ServerFixture.h"
#include "testkit/ProgramHarness.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace dravo {

namespace {

// How the server hangs, and how it is set free.
struct Hang
{
    const char *name;
    std::function<std::function<void()>(PostgresCluster &)> begin;
};

void PrintTo(const Hang &hang, std::ostream *os)
{
    *os << hang.name;
}

const Hang hangs[] = {
    {"TablesLockedByAnotherSession",
     [](PostgresCluster &cluster) -> std::function<void()> {
         std::shared_ptr<PostgresCluster::TableLock> lock =
             cluster.lockTables(QStringLiteral("dravo_runs, dravo_run_rows, dravo_samples"));
         return [lock]() mutable { lock.reset(); };
     }},
    {"ProcessesStopped",
     [](PostgresCluster &cluster) -> std::function<void()> {
         cluster.freeze();
         return [&cluster] { cluster.thaw(); };
     }},
};

const QString press = QStringLiteral("Ротация 1");

class HungServer : public ServerTest, public ::testing::WithParamInterface<Hang>
{
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        ProgramHarness(home.path()).writeDataFile(QStringLiteral("journal.ini"), cluster->journalSettingsText(press));
    }

    QString journalFile() const { return ProgramHarness(home.path()).dataFolder().journalFile(); }

    // The press's own journal as another reader of its file sees it.
    QList<RunRecord> localRecords() const
    {
        JournalDatabase journal(journalFile());
        if (!journal.openForReading())
            return {};
        QList<RunRecord> records;
        for (const RunRecord &listed : journal.runsStartedBetween(QDateTime::fromSecsSinceEpoch(0),
                                                                  QDateTime::currentDateTime().addDays(1)))
            records << journal.record(listed.id);
        return records;
    }
    QList<QString> stillQueued() const
    {
        JournalDatabase journal(journalFile());
        return journal.openForReading() ? journal.queuedForServer() : QList<QString>{};
    }

    QTemporaryDir home;
};

} // namespace

TEST_P(HungServer, ThePressJournalGoesOnAKillCostsTenSecondsAtMostClosingTakesUnderThreeAndAllArrivesOnceLater)
{
    // A record of an earlier run, which the program sends as it starts.
    const RunRecord earlier = finishedRecord(press, QDateTime::currentDateTime().addDays(-1));
    {
        JournalDatabase journal(journalFile());
        journal.openForWriting();
        journal.save(earlier, {{earlier.endedAt, 12480, 7398.4}});
    }

    std::function<void()> setFree;
    qint64 killedAt = 0;
    qint64 shownTenSecondsBefore = 0;
    qint64 lastShown = 0;
    {
        CountingChild counting(home.path());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return serverRuns() > 0
                    && serverCopies(QStringLiteral("dravo_runs"), QStringLiteral("id"), earlier.id) == 1;
            },
            20'000))
            << "the earlier record never arrived";

        setFree = GetParam().begin(*cluster);
        // The operator ends a session (its record waits for the hung server) and begins the next.
        ASSERT_TRUE(counting.pressMode());
        ASSERT_TRUE(counting.pressMode());
        ASSERT_EQ(counting.sessionsStarted().size(), 1);
        const qint64 nextBegan = counting.sessionsStarted().first();
        ASSERT_TRUE(counting.countsFor(nextBegan, 12'000));
        counting.kill();
        killedAt = counting.lastShownAt();
        shownTenSecondsBefore = counting.countShownAt(killedAt - 10'000);
        lastShown = counting.shown().last().second;
    }
    QList<RunRecord> records = localRecords();
    ASSERT_EQ(records.size(), 3);
    const RunRecord &ended = records[1];
    const RunRecord &killed = records[2];
    EXPECT_EQ(ended.end, SessionEnd::Operator);
    EXPECT_TRUE(stillQueued().contains(ended.id)) << "the ended session waits for the server";
    EXPECT_EQ(killed.end, SessionEnd::Open);
    EXPECT_GE(killed.countAtEnd.toLongLong(), shownTenSecondsBefore) << "more than ten seconds of the session lost";
    EXPECT_LE(killed.countAtEnd.toLongLong(), lastShown);

    // Started again with the server still hung, counting a while and closed.
    {
        CountingChild counting(home.path());
        ASSERT_TRUE(counting.countsFor(0, 3'000));
        const qint64 closing = counting.closeWindow();
        std::printf("[ measured ] %s: closed in %lld ms\n", GetParam().name, closing);
        EXPECT_GE(closing, 0) << "the process did not end";
        EXPECT_LT(closing, 3'000) << "closing waited for the server";
        EXPECT_EQ(counting.exitCode(), 0);
    }
    records = localRecords();
    ASSERT_EQ(records.size(), 4);
    EXPECT_EQ(records[2].end, SessionEnd::Interrupted);
    EXPECT_EQ(records[3].end, SessionEnd::ProgramClosed);

    // The file alone, as a backup copies it, holds every record.
    QTemporaryDir backup;
    const QString copy = backup.filePath(QStringLiteral("journal.sqlite"));
    ASSERT_TRUE(QFile::copy(journalFile(), copy));
    {
        JournalDatabase copied(copy);
        ASSERT_TRUE(copied.openForReading());
        const QList<RunRecord> copiedRuns =
            copied.runsStartedBetween(QDateTime::fromSecsSinceEpoch(0), QDateTime::currentDateTime().addDays(1));
        ASSERT_EQ(copiedRuns.size(), 4);
        EXPECT_EQ(copiedRuns[3].end, SessionEnd::ProgramClosed);
    }

    setFree();
    ProgramHarness next(home.path());
    next.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return stillQueued().isEmpty(); }, 30'000)) << stillQueued().size() << " still queued";
    next.stop();
    EXPECT_EQ(serverRuns(), 4);
    for (const RunRecord &run : localRecords()) {
        EXPECT_EQ(serverCopies(QStringLiteral("dravo_runs"), QStringLiteral("id"), run.id), 1) << run.id.toStdString();
        // The rows the window had in use, each once.
        const auto usedRows = std::count_if(run.rows.cbegin(), run.rows.cend(),
                                            [](const DestinationRowRecord &row) { return !row.isUnused(); });
        EXPECT_EQ(serverCopies(QStringLiteral("dravo_run_rows"), QStringLiteral("run_id"), run.id), usedRows)
            << run.id.toStdString();
        EXPECT_EQ(cluster->value(QStringLiteral("SELECT end_reason FROM dravo_runs WHERE id = '%1'").arg(run.id)),
                  sessionEndKey(run.end))
            << "the server holds the session as it ended";
    }
}

INSTANTIATE_TEST_SUITE_P(Hangs, HungServer, ::testing::ValuesIn(hangs),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace dravo
