/*
 * Checks the way of a counting session from a press's own journal file to a PostgreSQL server
 * shared by several presses, and back. Saving a record in the local JournalDatabase puts it in a
 * queue, sendQueued() passes the queue to the server and takes off what was confirmed, and other
 * calls read sessions, samples or the latest state of each press. The tests look at the server's
 * tables with SQL of their own as well as through SharedJournal, so a fault in writing cannot be
 * hidden by a matching one in reading. A record must be saved locally before it can be sent.
 */
#include "journal/ServerFixture.h"
#include "journal/SharedJournal.h"
#include "support/ScratchFiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <algorithm>

namespace dravo {

namespace {

// Adds nothing to ServerTest. GoogleTest names a suite after its fixture class, so this class
// gives the tests below their own name.
class SharedJournalTest : public ServerTest
{
};

// Keeps the order of the listing, so comparing the result checks the order of the sessions as well
// as which ones came.
QStringList idsOf(const QList<RunRecord> &runs)
{
    QStringList ids;
    for (const RunRecord &run : runs)
        ids << run.id;
    return ids;
}

// Works on a copy, so the caller's list keeps its order. It is for queries without ORDER BY, whose
// rows PostgreSQL may return in any order.
QStringList sorted(QStringList ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

// value(0) gives an empty text for a row without fields, where an index would run past its end.
QStringList firstFields(const QList<QStringList> &rows)
{
    QStringList fields;
    for (const QStringList &row : rows)
        fields << row.value(0);
    return fields;
}

// A session that began before a change of the clocks and ended after it, with no format
// chosen (so its square metres are blank), and three points of its timeline.
struct AcrossAClockChange
{
    // By the clock on the wall it lasts from 23:40 to 01:05, but the offset goes from +03:00 to
    // +04:00 in between, so it really ran 25 and a half minutes: 20:40 to 21:05 UTC.
    RunRecord run;
    // In order of time, with counts that rise from 150 to 12480. The first two lie before the
    // change of offset and the last one after it.
    QList<CountSample> samples;

    AcrossAClockChange()
    {
        run = finishedRecord(QStringLiteral("Ротация 2"), zonedTime(3, 28, QTime(23, 40, 0, 125), 180));
        run.endedAt = zonedTime(3, 29, QTime(1, 5, 30, 500), 240);
        run.squareMetres = QString();
        // Comes after the texts have been changed, so that the numbers agree with them. The blank
        // square metres must end up as no number, which the server then holds as null.
        fillNumbersFromTexts(run);
        samples = {{zonedTime(3, 28, QTime(23, 40, 0, 125), 180), 150, 0.0},
                   {zonedTime(3, 28, QTime(23, 59, 50), 180), 6000, 3542.5},
                   {zonedTime(3, 29, QTime(1, 5, 30, 500), 240), 12480, 7398.4}};
    }
};

} // namespace

TEST_F(SharedJournalTest, AFinishedRecordArrivesWholeWithItsTimesAndOffsets)
{
    const AcrossAClockChange session;
    const RunRecord &run = session.run;
    auto local = localJournal();
    local->save(run, session.samples);
    SharedJournal shared(server(), run.press);

    // The result is the number of records the server took in this call.
    EXPECT_EQ(shared.sendQueued(*local), 1);
    EXPECT_TRUE(local->queuedForServer().isEmpty()) << "confirmed, so no longer waiting";

    // Turns a column into UTC text inside the query, so the expected values do not depend on the
    // time zone of the connection. The %1 is filled with a column name before the fragment goes
    // into a larger query.
    const QString utc = QStringLiteral("to_char(%1 AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS.MS')");
    // Most figures are stored twice, as the text the window showed and as a number. The separate
    // local columns keep the offset, which a timestamp with time zone does not store.
    const QList<QStringList> runs = cluster->rows(
        QStringLiteral("SELECT id, press, %1, started_local, %2, ended_local, end_reason, port, device, run_text,"
                       " bundle_size, format, count_start_text, count_start, count_end_text, count_end, linear_text,"
                       " linear, square_text, square, remaining_text, destinations, total_text, difference_text,"
                       " device_errors, counted_copies, counted_linear_hundredths, counted_square_hundredths,"
                       " run_number, bundle_size_number, format_number, linear_hundredths, square_hundredths, remaining,"
                       " total, difference FROM dravo_runs")
            .arg(utc.arg(QStringLiteral("started_at")), utc.arg(QStringLiteral("ended_at"))));
    ASSERT_EQ(runs.size(), 1);
    // The figures hang together: the rows hold 1000 to 1009 copies, 10045 in all, and 12480 − 150
    // = 12330 were counted, which leaves a difference of 12330 − 10045 = 2285. Nothing remains of
    // the run of 12000, which was passed, so the remainder is 0 and not negative. The blank square
    // metres arrive as an empty text beside a null number.
    EXPECT_EQ(runs.first(),
              (QStringList{run.id, QStringLiteral("Ротация 2"),
                           QStringLiteral("2026-03-28 20:40:00.125"), QStringLiteral("2026-03-28T23:40:00.125+03:00"),
                           QStringLiteral("2026-03-28 21:05:30.500"), QStringLiteral("2026-03-29T01:05:30.500+04:00"),
                           QStringLiteral("operator"), QStringLiteral("COM2"), QStringLiteral("/dev/ttyUSB1"),
                           QStringLiteral("12000"), QStringLiteral("50"), QStringLiteral("60"), QStringLiteral("150"),
                           QStringLiteral("150"), QStringLiteral("12480"), QStringLiteral("12480"),
                           QStringLiteral("7398,40"), QStringLiteral("7398.4"), QString(), QStringLiteral("<null>"),
                           QStringLiteral("0"),
                           QStringLiteral("Пункт 1, Пункт 2, Пункт 3, Пункт 4, Пункт 5, Пункт 6, Пункт 7, Пункт 8, "
                                          "Пункт 9, Пункт 10"),
                           QStringLiteral("10045"), QStringLiteral("2285"), QStringLiteral("3"),
                           QStringLiteral("12330"), QStringLiteral("739840"), QStringLiteral("443904"),
                           QStringLiteral("12000"), QStringLiteral("50"), QStringLiteral("60"), QStringLiteral("739840"),
                           QStringLiteral("<null>"), QStringLiteral("0"), QStringLiteral("10045"), QStringLiteral("2285")}));

    QList<QStringList> expectedRows;
    // Row 1 holds 1000 copies and row 10 holds 1009. Rows 1, 4, 7 and 10 are the ones done, so a
    // flag that slipped to a neighbouring row would show.
    for (int row = 1; row <= 10; ++row)
        expectedRows << QStringList{QString::number(row), QStringLiteral("Пункт %1").arg(row),
                                    QString::number(999 + row), QString::number(999 + row),
                                    row % 3 == 1 ? QStringLiteral("t") : QStringLiteral("f")};
    EXPECT_EQ(cluster->rows(QStringLiteral("SELECT row, name, quantity, quantity_number, done FROM dravo_run_rows"
                                           " WHERE run_id = '%1'"
                                           " ORDER BY row").arg(run.id)),
              expectedRows);

    // The last two points are 65 minutes and 40.5 seconds apart by their local times but only 5
    // minutes and 40.5 seconds in UTC. Both forms are checked, since either could be wrong alone.
    EXPECT_EQ(cluster->rows(QStringLiteral("SELECT %1, at_local, count, linear FROM dravo_samples WHERE run_id = '%2'"
                                           " ORDER BY at").arg(utc.arg(QStringLiteral("at")), run.id)),
              (QList<QStringList>{
                  {QStringLiteral("2026-03-28 20:40:00.125"), QStringLiteral("2026-03-28T23:40:00.125+03:00"),
                   QStringLiteral("150"), QStringLiteral("0")},
                  {QStringLiteral("2026-03-28 20:59:50.000"), QStringLiteral("2026-03-28T23:59:50.000+03:00"),
                   QStringLiteral("6000"), QStringLiteral("3542.5")},
                  {QStringLiteral("2026-03-28 21:05:30.500"), QStringLiteral("2026-03-29T01:05:30.500+04:00"),
                   QStringLiteral("12480"), QStringLiteral("7398.4")}}));
}

TEST_F(SharedJournalTest, WhatArrivedReadsBackWithTheOffsetsItWasRecordedIn)
{
    const AcrossAClockChange session;
    auto local = localJournal();
    local->save(session.run, session.samples);
    SharedJournal shared(server(), session.run.press);
    ASSERT_EQ(shared.sendQueued(*local), 1);

    const QList<RunRecord> runs =
        shared.runsStartedBetween(zonedTime(3, 28, QTime(0, 0), 180), zonedTime(3, 29, QTime(0, 0), 180), false);
    ASSERT_EQ(runs.size(), 1);
    const RunRecord &run = runs.first();
    EXPECT_EQ(run.id, session.run.id);
    EXPECT_EQ(run.startedAt, session.run.startedAt);
    // Asked separately, because two QDateTime values are equal when they are the same instant,
    // whatever their offsets. The comparison above would pass even if the time came back in UTC.
    EXPECT_EQ(run.startedAt.offsetFromUtc(), 3 * 3600);
    EXPECT_EQ(run.endedAt, session.run.endedAt);
    for (int row = 0; row < 10; ++row) {
        EXPECT_EQ(run.rows[row].name, session.run.rows[row].name) << "row " << row + 1;
        EXPECT_EQ(run.rows[row].quantity, session.run.rows[row].quantity)
            << "row " << row + 1 << ": a job goes on only with the same quantities";
    }
    EXPECT_EQ(run.endedAt.offsetFromUtc(), 4 * 3600);
    EXPECT_EQ(run.end, SessionEnd::Operator);
    EXPECT_EQ(run.countAtEnd, session.run.countAtEnd);
    EXPECT_EQ(run.squareMetres, QString());
    EXPECT_EQ(run.destinations(), session.run.destinations());
    EXPECT_EQ(run.deviceErrors, 3);
    EXPECT_EQ(run.countedCopies, 12330);
    EXPECT_EQ(run.countedLinearHundredths, 739840);
    EXPECT_EQ(run.countedSquareHundredths, 443904);

    const QList<CountSample> samples = shared.samplesOf(run.id);
    EXPECT_EQ(samples, session.samples);
    ASSERT_EQ(samples.size(), 3);
    // The same holds for the samples: equal instants do not prove that the offsets were kept, here
    // on both sides of the change.
    EXPECT_EQ(samples[1].at.offsetFromUtc(), 3 * 3600);
    EXPECT_EQ(samples[2].at.offsetFromUtc(), 4 * 3600);
}

TEST_F(SharedJournalTest, ARecordSentAgainAfterItsConfirmationWasLostIsKeptOnce)
{
    const AcrossAClockChange session;
    auto local = localJournal();
    local->save(session.run, session.samples);
    SharedJournal shared(server(), session.run.press);
    ASSERT_EQ(shared.sendQueued(*local), 1);

    // The server committed, but the press never learnt it: the record waits in its queue again.
    local->save(session.run, {});
    ASSERT_EQ(local->queuedForServer(), QList<QString>{session.run.id});
    SharedJournal afterRestart(server(), session.run.press);
    EXPECT_EQ(afterRestart.sendQueued(*local), 1);

    EXPECT_TRUE(local->queuedForServer().isEmpty());
    EXPECT_EQ(serverCopies(QStringLiteral("dravo_runs"), QStringLiteral("id"), session.run.id), 1);
    // Sent twice, the record must still have its ten rows and three samples. Adding them anew
    // beside the old ones would leave twenty and six.
    EXPECT_EQ(serverCopies(QStringLiteral("dravo_run_rows"), QStringLiteral("run_id"), session.run.id), 10);
    EXPECT_EQ(serverCopies(QStringLiteral("dravo_samples"), QStringLiteral("run_id"), session.run.id), 3);
}

TEST_F(SharedJournalTest, AnOpenSessionIsOnTheServerAsItRunsAndEndsThereInItsFinalState)
{
    auto local = localJournal();
    SharedJournal shared(server(), QStringLiteral("Ротация 1"));
    RunRecord run = finishedRecord(QStringLiteral("Ротация 1"), zonedTime(12, 16, QTime(8, 0), 180));
    run.end = SessionEnd::Open;
    // The three helpers ask the server afresh at each call, so the same check can be repeated
    // after every send.
    const auto onTheServer = [&] {
        return cluster->rows(QStringLiteral("SELECT end_reason, count_end FROM dravo_runs WHERE id = '%1'").arg(run.id));
    };
    const auto points = [&] { return serverCopies(QStringLiteral("dravo_samples"), QStringLiteral("run_id"), run.id); };
    const auto toldAt = [&] {
        return cluster->value(QStringLiteral("SELECT updated_at FROM dravo_runs WHERE id = '%1'").arg(run.id));
    };

    run.countAtEnd = QStringLiteral("5000");
    fillNumbersFromTexts(run);
    // Each save hands over just the new sample, while the points on the server go from 1 to 2 to
    // 3. Earlier samples must therefore survive each rewriting of the record.
    local->save(run, {{run.startedAt, 150, 0.0}});
    EXPECT_EQ(shared.sendQueued(*local), 1);
    EXPECT_EQ(onTheServer(), (QList<QStringList>{{QStringLiteral("open"), QStringLiteral("5000")}}));
    EXPECT_EQ(points(), 1);
    const QString firstTold = toldAt();

    // Leaves a gap between the two writes, so that the second time of writing is clearly later.
    // The times are compared as texts, which sort like the times themselves as long as date and
    // offset have the same form.
    QTest::qWait(20);
    run.countAtEnd = QStringLiteral("5050");
    fillNumbersFromTexts(run);
    local->save(run, {{run.startedAt.addSecs(5), 5050, 2990.0}});
    EXPECT_EQ(shared.sendQueued(*local), 1);
    EXPECT_EQ(onTheServer(), (QList<QStringList>{{QStringLiteral("open"), QStringLiteral("5050")}}))
        << "the same record, rewritten";
    EXPECT_EQ(points(), 2);
    EXPECT_GT(toldAt(), firstTold) << "the server knows when it last heard of the session";

    run.end = SessionEnd::DeviceLost;
    run.countAtEnd = QStringLiteral("5100");
    fillNumbersFromTexts(run);
    local->save(run, {{run.endedAt, 5100, 3012.5}});
    EXPECT_EQ(shared.sendQueued(*local), 1);
    EXPECT_EQ(onTheServer(), (QList<QStringList>{{QStringLiteral("device_lost"), QStringLiteral("5100")}}));
    EXPECT_EQ(points(), 3);
    EXPECT_TRUE(local->queuedForServer().isEmpty());
    // Nothing was saved since the last send, so an empty queue sends nothing and is no failure.
    EXPECT_EQ(shared.sendQueued(*local), 0);

    // A running state arriving after the end (from an old copy of the press's journal)
    // changes nothing.
    RunRecord stale = run;
    // Has the id of the ended session, so the server meets it as another state of the same record
    // and not as a new one.
    stale.end = SessionEnd::Open;
    stale.countAtEnd = QStringLiteral("5050");
    fillNumbersFromTexts(stale);
    auto oldCopy = localJournal(QStringLiteral("old-copy.sqlite"));
    oldCopy->save(stale, {});
    // Counted as sent although the server keeps its row: the old state is accepted and dropped,
    // and no error is raised for it. Once a session has ended on the server, "open" can no longer
    // replace that end.
    EXPECT_EQ(shared.sendQueued(*oldCopy), 1);
    EXPECT_EQ(onTheServer(), (QList<QStringList>{{QStringLiteral("device_lost"), QStringLiteral("5100")}}));
}

TEST_F(SharedJournalTest, TwoPressesRecordsBothArriveAndEachPressReadsItsOwnOrEveryPresss)
{
    const QString first = QStringLiteral("Ротация 1");
    const QString second = QStringLiteral("Ротация 2");
    // The day shift of 16 December in Moscow: 08:00 belongs to it, 20:00 to the night.
    const QDateTime from = zonedTime(12, 16, QTime(8, 0), 180);
    const QDateTime to = zonedTime(12, 16, QTime(20, 0), 180);
    const RunRecord atShiftStart = finishedRecord(first, from);
    const RunRecord midMorning = finishedRecord(first, zonedTime(12, 16, QTime(10, 0), 180));
    const RunRecord atShiftEnd = finishedRecord(first, to);
    // Kathmandu's 14:00 is Moscow's 11:15.
    const RunRecord farAway = finishedRecord(second, zonedTime(12, 16, QTime(14, 0), 345));

    auto firstLocal = localJournal(QStringLiteral("first.sqlite"));
    auto secondLocal = localJournal(QStringLiteral("second.sqlite"));
    for (const RunRecord &run : {atShiftStart, midMorning, atShiftEnd})
        firstLocal->save(run, {});
    secondLocal->save(farAway, {});
    // The press's name given here decides whose sessions are read when the last argument of
    // runsStartedBetween() is false.
    SharedJournal firstShared(server(), first);
    SharedJournal secondShared(server(), second);
    EXPECT_EQ(firstShared.sendQueued(*firstLocal), 3);
    EXPECT_EQ(secondShared.sendQueued(*secondLocal), 1);

    // All four arrived, the one at 20:00 included. It is missing from the listings below because
    // of their range, not because it was lost on the way.
    EXPECT_EQ(sorted(firstFields(cluster->rows(QStringLiteral("SELECT id FROM dravo_runs")))),
              sorted({atShiftStart.id, midMorning.id, atShiftEnd.id, farAway.id}));
    EXPECT_EQ(idsOf(firstShared.runsStartedBetween(from, to, false)), (QStringList{atShiftStart.id, midMorning.id}));
    EXPECT_EQ(idsOf(secondShared.runsStartedBetween(from, to, false)), QStringList{farAway.id});
    const QList<RunRecord> everyPress = secondShared.runsStartedBetween(from, to, true);
    EXPECT_EQ(idsOf(everyPress), (QStringList{atShiftStart.id, midMorning.id, farAway.id}));
    ASSERT_EQ(everyPress.size(), 3);
    EXPECT_EQ(everyPress[2].press, second);
    // The record keeps the offset of its own press, 345 × 60 = 20700 seconds, even when a press in
    // another zone reads it.
    EXPECT_EQ(everyPress[2].startedAt.offsetFromUtc(), 345 * 60);
}

TEST_F(SharedJournalTest, AListingReadsEachRowInItsOwnPlace)
{
    const QString press = QStringLiteral("Ротация 1");
    const QDateTime started = zonedTime(12, 16, QTime(9, 0), 180);
    RunRecord run = finishedRecord(press, started);
    run.rows = rowsOnlyTheirTableKeeps();
    auto local = localJournal(QStringLiteral("rows.sqlite"));
    local->save(run, {});
    SharedJournal shared(server(), press);
    ASSERT_EQ(shared.sendQueued(*local), 1);
    // Both forms of the listing are tried, one press and every press, since each must put the rows
    // back by their places.
    for (const bool allPresses : {false, true}) {
        SCOPED_TRACE(allPresses ? "every press" : "this press");
        const QList<RunRecord> listed = shared.runsStartedBetween(started, started.addSecs(60), allPresses);
        ASSERT_EQ(listed.size(), 1);
        // Compares all the rows at once, blank ones included, so a row that moved up or took its
        // neighbour's name or quantity fails the test.
        EXPECT_EQ(listed.first().rows, run.rows);
    }
}

TEST_F(SharedJournalTest, ARecordTheServerRefusesWaitsWithTheReasonAndHoldsBackNoOther)
{
    QDateTime now = zonedTime(12, 16, QTime(12, 0), 180);
    // The journal asks for the time through a reference to now, so moving now on changes the time
    // of later saves. The variable has to outlive the journal, which its place above ensures.
    JournalDatabase local(folder.filePath(QStringLiteral("journal.sqlite")), [&] { return now; });
    local.openForWriting();
    // A text with a NUL character in it, which the local file keeps and PostgreSQL cannot.
    RunRecord refused = finishedRecord(QStringLiteral("Ротация 1"), zonedTime(12, 16, QTime(7, 0), 180));
    refused.runText = QStringLiteral("12") + QChar(0) + QStringLiteral("000");
    local.save(refused, {});
    // The good record is saved a second after the refused one, so it stands behind the one that
    // fails.
    now = now.addSecs(1);
    const RunRecord good = finishedRecord(QStringLiteral("Ротация 1"), zonedTime(12, 16, QTime(8, 0), 180));
    local.save(good, {});
    SharedJournal shared(server(), QStringLiteral("Ротация 1"));

    for (int attempt = 1; attempt <= 2; ++attempt) {
        // sendQueued() reports the refusal by throwing, but only after it has tried the other
        // records: the good one is on the server although the call failed.
        const QString message = failureOf([&] { shared.sendQueued(local); });
        EXPECT_TRUE(message.startsWith(QStringLiteral("Общий журнал: не передать запись ("))) << message.toStdString();
        // The refused record stays queued after both attempts and the good one has left. The
        // second attempt must neither lose the first nor send the other again.
        EXPECT_EQ(local.queuedForServer(), QList<QString>{refused.id}) << "attempt " << attempt;
        EXPECT_EQ(serverCopies(QStringLiteral("dravo_runs"), QStringLiteral("id"), good.id), 1);
        EXPECT_EQ(serverCopies(QStringLiteral("dravo_run_rows"), QStringLiteral("run_id"), refused.id), 0);
        // Nothing of the refused record is left half-done on the server, holding its locks.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // The pattern ends in % to take in "idle in transaction (aborted)" too, the state
                // in which a failed statement leaves its transaction until it is rolled back. The
                // wait allows for the server's view of its connections lagging a little.
                return cluster->value(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE usename = '%1'"
                                                     " AND state LIKE 'idle in transaction%'").arg(cluster->user()))
                    == u'0';
            },
            5000));
    }
}

TEST_F(SharedJournalTest, TheBoardReadsEachPresssLatestSessionWithItsRowsAndHowLongAgoItWasWritten)
{
    auto one = localJournal(QStringLiteral("one.sqlite"));
    const RunRecord earlier = finishedRecord(QStringLiteral("Ротация 1"), zonedTime(12, 16, QTime(6, 0), 180));
    // Starts two hours after the other session of the same press, so it is the one the board has
    // to show.
    RunRecord running = finishedRecord(QStringLiteral("Ротация 1"), zonedTime(12, 16, QTime(8, 0), 180));
    running.end = SessionEnd::Open;
    running.speedPerHour = 42'000;
    running.rows[0] = {QStringLiteral("Север"), QStringLiteral("3000"), true};
    running.rows[1] = {QStringLiteral("Юг"), QStringLiteral("2000"), false};
    running.remaining = QStringLiteral("7000");
    // Run after the rows and the remainder were changed, since the numbers are compared with the
    // board's further down.
    fillNumbersFromTexts(running);
    one->save(earlier, {});
    one->save(running, {});
    auto two = localJournal(QStringLiteral("two.sqlite"));
    const RunRecord ended = finishedRecord(QStringLiteral("Ротация 2"), zonedTime(12, 16, QTime(7, 0), 180));
    two->save(ended, {});
    SharedJournal shared(server(), QStringLiteral("Ротация 1"));
    ASSERT_EQ(shared.sendQueued(*one), 2);
    SharedJournal sharedTwo(server(), QStringLiteral("Ротация 2"));
    ASSERT_EQ(sharedTwo.sendQueued(*two), 1);
    // Press two last wrote forty seconds ago.
    cluster->rows(QStringLiteral("UPDATE dravo_runs SET updated_at = now() - interval '40 seconds' WHERE id = '%1'")
                      .arg(ended.id));

    SharedJournal board(server(), QString());
    const QList<SharedJournal::PressNow> now = board.pressesNow();
    ASSERT_EQ(now.size(), 2);
    EXPECT_EQ(now[0].session.id, running.id) << "the press's latest session";
    EXPECT_EQ(now[0].session.end, SessionEnd::Open);
    EXPECT_EQ(now[0].session.speedPerHour, 42'000);
    EXPECT_EQ(now[0].session.rows[0], running.rows[0]);
    EXPECT_EQ(now[0].session.rows[1], running.rows[1]);
    EXPECT_EQ(now[0].session.numbers, running.numbers) << "the numbers behind its figures, for the board";
    // The two bounds leave room for a slow machine: the fresh record may be up to 5 seconds old,
    // and the other can only have grown older than 40.
    EXPECT_LE(now[0].secondsSinceWritten, 5);
    EXPECT_EQ(now[1].session.id, ended.id);
    EXPECT_GE(now[1].secondsSinceWritten, 40);
}

namespace {

// The rows a plan's nodes took from a table, over all their loops.
qint64 rowsReadFrom(const QJsonObject &node, const QString &table)
{
    qint64 rows = node.value(u"Relation Name").toString() == table
        ? qint64(node.value(u"Actual Rows").toDouble() * node.value(u"Actual Loops").toDouble())
        : 0;
    // A leaf has no "Plans", which reads as an empty array and ends the descent.
    for (const QJsonValue &child : node.value(u"Plans").toArray())
        rows += rowsReadFrom(child.toObject(), table);
    return rows;
}

} // namespace

// Years of sessions behind each press: the board's read takes a few index entries per press,
// not the whole history.
TEST_F(SharedJournalTest, TheBoardsReadLooksUpEachPressAndNeverReadsTheHistory)
{
    auto journal = localJournal();
    const RunRecord record = finishedRecord(QStringLiteral("Ротация 1"), zonedTime(12, 16, QTime(8, 0), 180));
    journal->save(record, {});
    SharedJournal shared(server(), QStringLiteral("Ротация 1"));
    ASSERT_EQ(shared.sendQueued(*journal), 1);
    constexpr int presses = 20;
    constexpr int sessionsEach = 2'000;
    // Filled as an administrator restores a dump: without a word to boards for every row.
    cluster->rows(QStringLiteral(
        "SET session_replication_role = replica;"
        " INSERT INTO dravo_runs SELECT filled.* FROM dravo_runs AS r, generate_series(1, %1) AS p,"
        " generate_series(1, %2) AS s, jsonb_populate_record(NULL::dravo_runs, to_jsonb(r) || jsonb_build_object("
        "  'id', 'filled-' || p || '-' || s, 'press', 'Машина ' || p,"
        "  'started_at', r.started_at - make_interval(hours => s))) AS filled")
                      .arg(presses)
                      .arg(sessionsEach));
    // Gives the planner statistics that include the new rows. Without them it could choose its
    // plan as if the table still held a single record.
    cluster->rows(QStringLiteral("ANALYZE dravo_runs"));

    // ANALYZE inside EXPLAIN really runs the query, so the row counts are measured and not
    // estimated. The JSON is an array with one object, whose "Plan" is the top node.
    const QJsonDocument plan = QJsonDocument::fromJson(
        cluster->value(QStringLiteral("EXPLAIN (ANALYZE, FORMAT JSON) ") + SharedJournal::latestSessionPerPressSql())
            .toUtf8());
    const QJsonObject top = plan.array().first().toObject().value(u"Plan").toObject();
    // One row for each filled press and one for the press of the original record, 21 in all.
    EXPECT_EQ(qint64(top.value(u"Actual Rows").toDouble()), presses + 1);
    // At most 3 × 21 = 63 rows may be read out of 40001. Reading the whole table, or all 2000
    // sessions of even one press, goes far beyond that.
    EXPECT_LE(rowsReadFrom(top, QStringLiteral("dravo_runs")), 3 * (presses + 1))
        << QJsonDocument(top).toJson().toStdString();

    SharedJournal board(server(), QString());
    const QList<SharedJournal::PressNow> now = board.pressesNow();
    ASSERT_EQ(now.size(), presses + 1);
    for (const SharedJournal::PressNow &press : now) {
        // The original record's press is passed over, because its id was not made by the filling.
        // For the others, mid(7) cuts off the word and its space: "Машина 12" gives "12", and the
        // id expected is "filled-12-1".
        if (press.session.press != record.press)
            EXPECT_EQ(press.session.id, QStringLiteral("filled-%1-1").arg(press.session.press.mid(7)))
                << "the newest of its sessions";
    }
}

} // namespace dravo
