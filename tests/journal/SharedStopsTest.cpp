// The paper accounting of a record on the shared server: its waste and stops as the press
// sent them, and a stop's reason given afterwards.
#include "journal/ServerFixture.h"
#include "journal/SharedJournal.h"

namespace dravo {

class SharedStops : public ServerTest
{
};

TEST_F(SharedStops, WasteAndStopsReachTheServerAndAReasonGivenLaterFollows)
{
    auto local = localJournal();
    RunRecord run = finishedRecord(QStringLiteral("Ротация 1"), zonedTime(12, 17, QTime(8, 0), 180));
    run.goodFrom = run.startedAt.addSecs(300);
    run.wasteCopies = 230;
    run.wasteLinearHundredths = 8910;
    run.wasteSquareHundredths = 5346;
    run.stops = {{run.startedAt.addSecs(600), run.startedAt.addSecs(780), QStringLiteral("смена бумажного рулона")},
                 {run.startedAt.addSecs(1200), run.startedAt.addSecs(1500), {}}};
    run.stoppedSeconds = 480;
    local->save(run, {});
    SharedJournal shared(server(), run.press);
    ASSERT_EQ(shared.sendQueued(*local), 1);

    const auto onServer = [&] {
        return cluster->rows(QStringLiteral("SELECT extract(epoch FROM ended_at - started_at)::int, reason FROM dravo_stops"
                                            " WHERE run_id = '%1' ORDER BY started_at")
                                 .arg(run.id));
    };
    EXPECT_EQ(onServer(), (QList<QStringList>{{"180", "смена бумажного рулона"}, {"300", ""}}));
    const QList<RunRecord> read = shared.runsStartedBetween(run.startedAt, run.startedAt.addSecs(1), false);
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read.first().wasteCopies, 230);
    EXPECT_EQ(read.first().goodCopies(), 12330 - 230);
    EXPECT_EQ(read.first().wasteSquareHundredths, 5346);
    EXPECT_EQ(read.first().stoppedSeconds, 480);
    EXPECT_EQ(read.first().goodFrom, run.goodFrom);
    EXPECT_EQ(read.first().stops, run.stops);

    // The manager gives the second stop its reason on the press: the finished record goes
    // again, and the server takes the reason while the record stays as it arrived.
    local->setStopReason(run.id, run.stops[1].startedAt, QStringLiteral("ожидание"));
    ASSERT_EQ(shared.sendQueued(*local), 1);
    EXPECT_EQ(onServer(), (QList<QStringList>{{"180", "смена бумажного рулона"}, {"300", "ожидание"}}));
    EXPECT_TRUE(local->queuedForServer().isEmpty());
    EXPECT_EQ(serverCopies(QStringLiteral("dravo_runs"), QStringLiteral("id"), run.id), 1);
}

} // namespace dravo
