/*
 * Keeps finished records from being lost or doubled when the PostgreSQL server cannot be reached.
 * Runs are saved into a press's local journal, which queues them, and a SharedJournal sends that
 * queue to the server. The tests then compare what is still queued locally with what the server
 * holds. The queue lives in the local journal, so it outlasts a failed sending and can be sent
 * later by another SharedJournal.
 */
#include "journal/ServerFixture.h"
#include "journal/SharedJournal.h"
#include "support/ScratchFiles.h"

#include <QSet>

namespace dravo {

namespace {

class ServerOutageTest : public ServerTest
{
protected:
    // Two sessions finished while the server cannot be reached, one with a timeline.
    QList<RunRecord> finishSessionsMeanwhile(JournalDatabase &local)
    {
        const RunRecord morning = finishedRecord(QStringLiteral("Ротация 1"), zonedTime(12, 16, QTime(9, 0), 180));
        const RunRecord noon = finishedRecord(QStringLiteral("Ротация 1"), zonedTime(12, 16, QTime(12, 0), 180));
        // Two points at different times for the morning session and none for the noon one, which
        // the count of points after the outage relies on.
        local.save(morning, {{morning.startedAt, 150, 0.0}, {morning.endedAt, 12480, 7398.4}});
        local.save(noon, {});
        return {morning, noon};
    }

    void expectEachOnceOnTheServer(const QList<RunRecord> &runs)
    {
        for (const RunRecord &run : runs) {
            EXPECT_EQ(serverCopies(QStringLiteral("dravo_runs"), QStringLiteral("id"), run.id), 1) << run.id.toStdString();
            // finishedRecord fills ten rows, so a record sent only in part shows here as fewer.
            EXPECT_EQ(serverCopies(QStringLiteral("dravo_run_rows"), QStringLiteral("run_id"), run.id), 10) << run.id.toStdString();
        }
    }
};

// Sets, because the order in which the journal queues the runs is no part of what is checked.
QSet<QString> idSet(const QList<RunRecord> &runs)
{
    QSet<QString> ids;
    for (const RunRecord &run : runs)
        ids << run.id;
    return ids;
}

QSet<QString> idSet(const QList<QString> &ids)
{
    return QSet<QString>(ids.begin(), ids.end());
}

} // namespace

TEST_F(ServerOutageTest, RecordsWaitWhileTheServerIsDownAndTheNextTryAfterItsReturnSendsEachOnce)
{
    auto local = localJournal();
    SharedJournal shared(server(), QStringLiteral("Ротация 1"));
    const RunRecord before = finishedRecord(QStringLiteral("Ротация 1"), zonedTime(12, 16, QTime(8, 0), 180));
    local->save(before, {});
    // The connection this makes is kept, and is broken by the outage.
    ASSERT_EQ(shared.sendQueued(*local), 1);

    cluster->stop();
    const QList<RunRecord> meanwhile = finishSessionsMeanwhile(*local);
    const QDateTime day = zonedTime(12, 16, QTime(0, 0), 180);
    // The first attempt starts from the connection the outage broke, the second from a failed
    // attempt; both must give the same message and leave the queue as it was.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        const QString message = failureOf([&] { shared.sendQueued(*local); });
        EXPECT_TRUE(message.startsWith(QStringLiteral("Общий журнал: не подключиться к серверу %1 (").arg(cluster->socketFolder())))
            << "attempt " << attempt << ": " << message.toStdString();
        // The host is a socket folder, and a stopped server has no socket file there, so this is
        // the system's own reason for the failure.
        EXPECT_TRUE(message.contains(QStringLiteral("No such file or directory"))) << message.toStdString();
        EXPECT_EQ(idSet(local->queuedForServer()), idSet(meanwhile)) << "attempt " << attempt;
        // Reading must fail aloud as well: an empty list would look like a day without sessions.
        EXPECT_FALSE(failureOf([&] { shared.runsStartedBetween(day, day.addDays(1), true); }).isEmpty());
    }

    cluster->start();
    // Two and not three: the run sent before the outage left the queue then.
    EXPECT_EQ(shared.sendQueued(*local), 2);
    EXPECT_TRUE(local->queuedForServer().isEmpty());
    expectEachOnceOnTheServer(QList<RunRecord>{before} + meanwhile);
    EXPECT_EQ(serverCopies(QStringLiteral("dravo_samples"), QStringLiteral("run_id"), meanwhile.first().id), 2);
    EXPECT_EQ(serverRuns(), 3);
    EXPECT_EQ(shared.runsStartedBetween(day, day.addDays(1), true).size(), 3);
}

TEST_F(ServerOutageTest, AServerRestartedBetweenTwoReadsIsReadFromAgain)
{
    auto local = localJournal();
    SharedJournal shared(server(), QStringLiteral("Ротация 1"));
    const RunRecord run = finishedRecord(QStringLiteral("Ротация 1"), zonedTime(12, 16, QTime(8, 0), 180));
    local->save(run, {{run.startedAt, 150, 0.0}});
    ASSERT_EQ(shared.sendQueued(*local), 1);
    const QDateTime day = zonedTime(12, 16, QTime(0, 0), 180);
    ASSERT_EQ(shared.runsStartedBetween(day, day.addDays(1), false).size(), 1);

    cluster->stop();
    cluster->start();
    // Nothing used the journal while the server was down, so this read is the first to meet the
    // dead connection and has to connect anew within the same call.
    EXPECT_EQ(shared.runsStartedBetween(day, day.addDays(1), false).size(), 1);
    EXPECT_EQ(shared.samplesOf(run.id).size(), 1);
}

TEST_F(ServerOutageTest, AWrongSocketFolderKeepsRecordsQueuedWithAMessageNamingIt)
{
    auto local = localJournal();
    const QList<RunRecord> waiting = finishSessionsMeanwhile(*local);
    ServerSettings wrong = server();
    wrong.host = folder.filePath(QStringLiteral("no-server-here"));
    SharedJournal misdirected(wrong, QStringLiteral("Ротация 1"));

    const QString message = failureOf([&] { misdirected.sendQueued(*local); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("Общий журнал: не подключиться к серверу %1 (").arg(wrong.host)))
        << message.toStdString();
    // libpq makes the socket's file name from the folder and the port, so the check also needs the
    // cluster to use port 5432.
    EXPECT_TRUE(message.contains(wrong.host + QStringLiteral("/.s.PGSQL.5432"))) << message.toStdString();
    EXPECT_EQ(idSet(local->queuedForServer()), idSet(waiting));
    // No connection reached the real server, so its tables were never made; serverRuns() gives 0
    // for a missing table too.
    EXPECT_EQ(serverRuns(), 0);

    SharedJournal corrected(server(), QStringLiteral("Ротация 1"));
    EXPECT_EQ(corrected.sendQueued(*local), 2);
    EXPECT_TRUE(local->queuedForServer().isEmpty());
    expectEachOnceOnTheServer(waiting);
}

} // namespace dravo
