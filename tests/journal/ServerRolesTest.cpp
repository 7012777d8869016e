// The shared journal set up by the works's administrator with the scripts the package ships:
// each press's user writes its own press's records only, a board's user only reads.
#include "journal/JournalDatabase.h"
#include "journal/ServerFixture.h"
#include "journal/SharedJournal.h"
#include "textconv/Exception.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace dravo {

namespace {

// SERVER_SCRIPTS has to be defined by the build as a string literal naming the scripts' folder,
// without a slash at its end, since each name is added with its own.
const QString scripts = QStringLiteral(SERVER_SCRIPTS);
const QString pressOne = QStringLiteral("Ротация 1");
const QString pressTwo = QStringLiteral("Ротация 2");

// A server with three users besides its owner: one for each of two presses and one for a board.
// Tests go in by two ways: through a SharedJournal with the settings from as(), as the program
// does, and through connectAs() with plain SQL, to see that the server itself refuses what the
// program would never ask for.
class ServerRoles : public ServerTest
{
protected:
    void SetUp() override
    {
        // The order matters: the base makes the cluster that every later step uses, the tables
        // come before the scripts that set up the rights, and those come before the users are
        // added.
        ServerTest::SetUp();
        runAdministratorsSchemaScript();
        cluster->runScript(scripts + QStringLiteral("/presses-and-boards.sql"));
        cluster->runScript(scripts + QStringLiteral("/add-press-user.sql"),
                           {QStringLiteral("user=press_one"), QStringLiteral("press=") + pressOne});
        cluster->runScript(scripts + QStringLiteral("/add-press-user.sql"),
                           {QStringLiteral("user=press_two"), QStringLiteral("press=") + pressTwo});
        cluster->runScript(scripts + QStringLiteral("/add-board-user.sql"), {QStringLiteral("user=board_office")});
        // Run again, as after a new version of the tables: nothing breaks.
        cluster->runScript(scripts + QStringLiteral("/presses-and-boards.sql"));
        // One password serves every user, because as() keeps the password file of server() and
        // connectAs() takes cluster->password(). A quote in it is doubled for the SQL literal, and
        // both values go through a single arg() call, so a percent sign in the password is not
        // taken for a marker.
        for (const char *user : {"press_one", "press_two", "board_office"})
            cluster->rows(QStringLiteral("ALTER ROLE %1 PASSWORD '%2'")
                              .arg(QLatin1String(user), QString(cluster->password()).replace(u'\'', QStringLiteral("''"))));
    }

    // The journal.ini of a press logging in as `user`.
    ServerSettings as(const QString &user) const
    {
        // Only the user changes; the host, port, database and password file stay those of the
        // cluster.
        ServerSettings settings = server();
        settings.user = user;
        return settings;
    }

    // A connection of that user's own, for statements the program never makes.
    QSqlDatabase connectAs(const QString &user)
    {
        // The user's name is also the name of the Qt connection, so one test can hold one such
        // connection for each user; asking again for the same user would replace the earlier one.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), user);
        db.setHostName(cluster->socketFolder());
        db.setPort(cluster->port());
        db.setDatabaseName(cluster->database());
        db.setUserName(user);
        db.setPassword(cluster->password());
        // An ASSERT cannot stand in a function that returns a value, so after a failure the closed
        // connection is returned and the statements run on it fail too.
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
        return db;
    }

    void TearDown() override
    {
        // Qt keeps its connections for the whole process, not for the fixture. Left there, a
        // connection named press_one would meet the next test while still pointing at a server
        // that is gone. The test's own QSqlDatabase and QSqlQuery objects are locals and have
        // ended by now, which removeDatabase() needs.
        for (const QString &name : QSqlDatabase::connectionNames())
            QSqlDatabase::removeDatabase(name);
    }

    QString countOnTheServer(const QString &runId) const
    {
        // Taken as text, so that it compares directly with countAtEnd, which a record holds as
        // text.
        return cluster->value(QStringLiteral("SELECT count_end FROM dravo_runs WHERE id = '%1'").arg(runId));
    }
};

} // namespace

TEST_F(ServerRoles, EachPressWritesItsOwnRecordsWhileItRunsAndAfterANotherPresssUserIsRefused)
{
    // Each local journal in this test has a file name of its own; with the default name they would
    // all open the same file in the fixture's folder and share one queue.
    auto one = localJournal(QStringLiteral("one.sqlite"));
    RunRecord run = finishedRecord(pressOne, zonedTime(12, 16, QTime(8, 0), 180));
    // The session goes to the server twice, first open with a count of 500 and then finished with
    // 12480, since the press's user needs the right to change its record as well as to add it.
    run.end = SessionEnd::Open;
    run.countAtEnd = QStringLiteral("500");
    one->save(run, {{run.startedAt, 0, 0.0}});
    SharedJournal sharedOne(as(QStringLiteral("press_one")), pressOne);
    EXPECT_EQ(sharedOne.sendQueued(*one), 1);
    run.end = SessionEnd::Operator;
    run.countAtEnd = QStringLiteral("12480");
    run.stops = {{run.startedAt.addSecs(600), run.startedAt.addSecs(700), {}}};
    // Saving the same run again queues it again, and only the new point is given: the earlier one
    // stays, which makes the two points counted below.
    one->save(run, {{run.endedAt, 12480, 7398.4}});
    EXPECT_EQ(sharedOne.sendQueued(*one), 1);
    EXPECT_EQ(countOnTheServer(run.id), QStringLiteral("12480"));
    EXPECT_EQ(serverCopies(QStringLiteral("dravo_samples"), QStringLiteral("run_id"), run.id), 2);
    // A reason given later reaches the server under the press's own user too.
    one->setStopReason(run.id, run.stops.first().startedAt, QStringLiteral("обрыв ленты"));
    EXPECT_EQ(sharedOne.sendQueued(*one), 1);
    EXPECT_EQ(cluster->value(QStringLiteral("SELECT reason FROM dravo_stops WHERE run_id = '%1'").arg(run.id)),
              QStringLiteral("обрыв ленты"));

    auto two = localJournal(QStringLiteral("two.sqlite"));
    RunRecord other = finishedRecord(pressTwo, zonedTime(12, 16, QTime(9, 0), 180));
    // The stop is here so that press one's later attempt to give it a reason has a row to miss.
    other.stops = {{other.startedAt.addSecs(60), other.startedAt.addSecs(200), {}}};
    two->save(other, {});
    SharedJournal sharedTwo(as(QStringLiteral("press_two")), pressTwo);
    EXPECT_EQ(sharedTwo.sendQueued(*two), 1);

    // Press one's user with another press named in its journal.ini: refused, said why, and
    // the record waits.
    auto mistaken = localJournal(QStringLiteral("mistaken.sqlite"));
    const RunRecord claimed = finishedRecord(pressTwo, zonedTime(12, 16, QTime(10, 0), 180));
    mistaken->save(claimed, {});
    SharedJournal pretending(as(QStringLiteral("press_one")), pressTwo);
    try {
        // A try block instead of EXPECT_THROW, because the message is examined: it has to lead the
        // reader to the setting that is wrong.
        pretending.sendQueued(*mistaken);
        ADD_FAILURE() << "the server took another press's record";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("journal.ini (press=)"))) << e.message().toStdString();
    }
    // A refusal must leave the record in the queue, or it would be lost to both sides.
    EXPECT_EQ(mistaken->queuedForServer(), QList<QString>{claimed.id});
    EXPECT_EQ(serverCopies(QStringLiteral("dravo_runs"), QStringLiteral("id"), claimed.id), 0);

    // Straight at the tables, press one's user cannot change press two's record nor add to it.
    QSqlDatabase direct = connectAs(QStringLiteral("press_one"));
    QSqlQuery rewrite(direct);
    // For another press's rows an UPDATE is not an error: it runs and matches nothing. So success
    // is asserted first, and the refusal is read from the count of rows changed.
    ASSERT_TRUE(rewrite.exec(QStringLiteral("UPDATE dravo_runs SET count_end = 0 WHERE press = '%1'").arg(pressTwo)))
        << rewrite.lastError().text().toStdString();
    EXPECT_EQ(rewrite.numRowsAffected(), 0);
    QSqlQuery addRow(direct);
    // Unlike the UPDATE above, an INSERT for another press's run fails outright.
    EXPECT_FALSE(addRow.exec(QStringLiteral("INSERT INTO dravo_samples (run_id, at, at_local, count, linear)"
                                            " VALUES ('%1', now(), '', 1, 0)")
                                 .arg(other.id)));
    EXPECT_EQ(countOnTheServer(other.id), other.countAtEnd);
    QSqlQuery giveReason(direct);
    ASSERT_TRUE(giveReason.exec(QStringLiteral("UPDATE dravo_stops SET reason = 'прочее' WHERE run_id = '%1'").arg(other.id)))
        << giveReason.lastError().text().toStdString();
    EXPECT_EQ(giveReason.numRowsAffected(), 0) << "another press's stop";
    // Every press still reads every record (the history of all presses).
    QSqlQuery readAll(direct);
    ASSERT_TRUE(readAll.exec(QStringLiteral("SELECT count(*) FROM dravo_runs")));
    ASSERT_TRUE(readAll.next());
    // Press one's run and press two's; the mistaken record never arrived.
    EXPECT_EQ(readAll.value(0).toInt(), 2);
}

// Only the rows a session uses reach the server; one its press no longer uses while the
// session is open is taken away under the press's own user, and the history reads all ten.
TEST_F(ServerRoles, OnlyTheRowsUsedReachTheServerAndARowNoLongerUsedIsTakenAway)
{
    auto one = localJournal();
    RunRecord run = finishedRecord(pressOne, zonedTime(12, 16, QTime(8, 0), 180));
    run.end = SessionEnd::Open;
    // Leaves rows 0 to 2 of the record in use. The server numbers rows from 1, so they arrive
    // there as 1, 2 and 3.
    for (int row = 3; row < 10; ++row)
        run.rows[row] = {};
    one->save(run, {});
    SharedJournal shared(as(QStringLiteral("press_one")), pressOne);
    ASSERT_EQ(shared.sendQueued(*one), 1);
    const auto rowsOnTheServer = [&] {
        // Puts all rows of the run into one line, such as "1=1000 2=1001". A row whose number is
        // NULL would drop out of it, as string_agg skips NULLs.
        return cluster->value(QStringLiteral("SELECT string_agg(row::text || '=' || quantity_number, ' ' ORDER BY row)"
                                             " FROM dravo_run_rows WHERE run_id = '%1'")
                                  .arg(run.id));
    };
    EXPECT_EQ(rowsOnTheServer(), QStringLiteral("1=1000 2=1001 3=1002"));

    // Index 1 is row 2 on the server. With the middle row cleared, the third must keep its number
    // 3 and not move up. The session also ends in this same save, so the row has to be taken away
    // by the very sending that finishes the record.
    run.rows[1] = {};
    run.end = SessionEnd::Operator;
    one->save(run, {});
    ASSERT_EQ(shared.sendQueued(*one), 1);
    EXPECT_EQ(rowsOnTheServer(), QStringLiteral("1=1000 3=1002"));
    const QList<RunRecord> read = shared.runsStartedBetween(run.startedAt, run.startedAt.addSecs(1), false);
    ASSERT_EQ(read.size(), 1);
    // Rows the server does not hold must come back empty at their own places, so the whole list
    // equals the one saved, the gap at row 2 included.
    EXPECT_EQ(read.first().rows, run.rows);
}

TEST_F(ServerRoles, ABoardsUserReadsEveryRecordAndWritesNone)
{
    auto one = localJournal();
    const RunRecord run = finishedRecord(pressOne, zonedTime(12, 16, QTime(8, 0), 180));
    one->save(run, {{run.endedAt, 12480, 7398.4}});
    SharedJournal sharedOne(as(QStringLiteral("press_one")), pressOne);
    ASSERT_EQ(sharedOne.sendQueued(*one), 1);

    // A board has no press of its own, so the name is left empty; reading does not need one.
    SharedJournal board(as(QStringLiteral("board_office")), QString());
    EXPECT_EQ(board.runsStartedBetween(run.startedAt.addDays(-1), run.startedAt.addDays(1), true).size(), 1);
    auto forged = localJournal(QStringLiteral("forged.sqlite"));
    RunRecord written = finishedRecord(pressOne, zonedTime(12, 16, QTime(9, 0), 180));
    forged->save(written, {});
    // Naming a real press does not help: what counts is the user that logs in, and the board's has
    // no right to write.
    SharedJournal boardWriting(as(QStringLiteral("board_office")), pressOne);
    EXPECT_THROW(boardWriting.sendQueued(*forged), Exception);
    QSqlDatabase direct = connectAs(QStringLiteral("board_office"));
    QSqlQuery rewrite(direct);
    // The board's user gets an error here, where a press's user changing another press's rows gets
    // a statement that runs and changes nothing.
    EXPECT_FALSE(rewrite.exec(QStringLiteral("UPDATE dravo_runs SET count_end = 0")));
    EXPECT_EQ(countOnTheServer(run.id), run.countAtEnd);
}

namespace {

// Everything the server keeps of a run, as text, to see that nothing of it changed.
QList<QStringList> everythingOf(const PostgresCluster &cluster, const QString &runId)
{
    // Whole rows as JSON take in every column, also those the server fills by itself, so a rewrite
    // with the same figures but a new time would show. Sorting by that text makes two calls
    // comparable. The log of changed reasons is not among the tables; the tests look at it
    // separately.
    QList<QStringList> kept;
    for (const char *table : {"dravo_runs", "dravo_run_rows", "dravo_samples", "dravo_stops"})
        kept += cluster.rows(QStringLiteral("SELECT to_jsonb(t)::text FROM %1 AS t WHERE %2 = '%3' ORDER BY 1")
                                 .arg(QLatin1String(table),
                                      QLatin1String(qstrcmp(table, "dravo_runs") == 0 ? "id" : "run_id"), runId));
    return kept;
}

} // namespace

TEST_F(ServerRoles, AFinishedSessionIsKeptAsItArrivedAndOnlyItsStopsReasonsChangeWithWhoAndWhen)
{
    auto one = localJournal();
    RunRecord run = finishedRecord(pressOne, zonedTime(12, 16, QTime(8, 0), 180));
    // Sent open first, so that the finishing goes over a record already on the server and not in
    // as a new one.
    run.end = SessionEnd::Open;
    one->save(run, {{run.startedAt, 150, 0.0}});
    SharedJournal shared(as(QStringLiteral("press_one")), pressOne);
    ASSERT_EQ(shared.sendQueued(*one), 1);
    // Finishing the session: its last figures, rows, points and stops go with its end.
    run.end = SessionEnd::Operator;
    // Index 1 of the record is row 2 on the server, where the check below looks for it.
    run.rows[1].done = true;
    run.wasteCopies = 230;
    run.stoppedSeconds = 180;
    // From 600 to 780 seconds after the start, which agrees with the 180 stopped seconds above.
    run.stops = {{run.startedAt.addSecs(600), run.startedAt.addSecs(780), {}}};
    one->save(run, {{run.endedAt, 12480, 7398.4}});
    ASSERT_EQ(shared.sendQueued(*one), 1);
    EXPECT_EQ(cluster->value(QStringLiteral("SELECT end_reason || ' ' || waste_copies FROM dravo_runs WHERE id = '%1'")
                                 .arg(run.id)),
              QStringLiteral("operator 230"));
    EXPECT_EQ(cluster->value(QStringLiteral("SELECT done FROM dravo_run_rows WHERE run_id = '%1' AND row = 2").arg(run.id)),
              QStringLiteral("t"));
    EXPECT_EQ(serverCopies(QStringLiteral("dravo_samples"), QStringLiteral("run_id"), run.id), 2);
    EXPECT_EQ(serverCopies(QStringLiteral("dravo_stops"), QStringLiteral("run_id"), run.id), 1);
    // Taken only after the finished session has arrived; everything tried below is measured
    // against it.
    const QList<QStringList> arrived = everythingOf(*cluster, run.id);

    // Straight at the tables as the press's own user: each statement is refused, or finds
    // nothing it may change.
    QSqlDatabase direct = connectAs(QStringLiteral("press_one"));
    const QString id = run.id;
    // They try each way round the rule: changing figures directly or by an upsert, opening the
    // session again so that it could be changed, adding and removing rows, points and stops, and
    // writing or deleting entries in the log of reasons under another user's name. Each has %1 for
    // the run's id.
    const QStringList statements = {
        QStringLiteral("UPDATE dravo_runs SET counted_copies = 5, waste_copies = 4, stopped_seconds = 99999 WHERE id = '%1'"),
        QStringLiteral("UPDATE dravo_runs SET end_reason = 'open' WHERE id = '%1'"),
        QStringLiteral("INSERT INTO dravo_runs SELECT * FROM dravo_runs WHERE id = '%1'"
                       " ON CONFLICT (id) DO UPDATE SET counted_copies = 5"),
        QStringLiteral("UPDATE dravo_run_rows SET quantity = '1', done = false WHERE run_id = '%1'"),
        QStringLiteral("INSERT INTO dravo_run_rows (run_id, row, name, quantity, done) VALUES ('%1', 11, 'X', '1', true)"),
        QStringLiteral("UPDATE dravo_samples SET count = 1 WHERE run_id = '%1'"),
        QStringLiteral("INSERT INTO dravo_samples (run_id, at, at_local, count, linear) VALUES ('%1', now(), '', 99999, 0)"),
        QStringLiteral("UPDATE dravo_stops SET ended_at = ended_at + interval '1 hour' WHERE run_id = '%1'"),
        QStringLiteral("INSERT INTO dravo_stops (run_id, started_at, started_local, ended_at, ended_local)"
                       " VALUES ('%1', now(), '', now() + interval '1 hour', '')"),
        QStringLiteral("DELETE FROM dravo_stops WHERE run_id = '%1'"),
        QStringLiteral("DELETE FROM dravo_samples WHERE run_id = '%1'"),
        QStringLiteral("DELETE FROM dravo_run_rows WHERE run_id = '%1'"),
        QStringLiteral("DELETE FROM dravo_runs WHERE id = '%1'"),
        QStringLiteral("INSERT INTO dravo_stop_reason_changes VALUES ('%1', now(), '', 'прочее', 'board_office', now())"),
        QStringLiteral("DELETE FROM dravo_stop_reason_changes WHERE run_id = '%1'"),
    };
    for (const QString &statement : statements) {
        // No transaction is opened, so every statement stands alone. Inside one, PostgreSQL would
        // refuse everything after the first error, and the later statements would seem refused
        // without being tried.
        QSqlQuery query(direct);
        const bool ran = query.exec(statement.arg(id));
        // The count of rows is asked for only when the statement ran; a plain error is as good an
        // outcome.
        EXPECT_TRUE(!ran || query.numRowsAffected() == 0) << statement.arg(id).toStdString();
    }
    EXPECT_EQ(everythingOf(*cluster, run.id), arrived);

    // A reason, given straight or from the press's history, is taken, and each change is
    // kept with the user and the time.
    QSqlQuery giveReason(direct);
    // This statement touches the reason alone, the one thing of a finished session its press may
    // still change.
    ASSERT_TRUE(giveReason.exec(QStringLiteral("UPDATE dravo_stops SET reason = 'ожидание' WHERE run_id = '%1'").arg(id)))
        << giveReason.lastError().text().toStdString();
    EXPECT_EQ(giveReason.numRowsAffected(), 1);
    // The second way, as the program does it: the reason is set in the local journal, which queues
    // the finished run again.
    one->setStopReason(run.id, run.stops.first().startedAt, QStringLiteral("обрыв ленты"));
    EXPECT_EQ(shared.sendQueued(*one), 1);
    // The old reason in the second entry is the one given by SQL just before, which the local
    // journal never had, so it comes from the server's row. The user is the one logged in to the
    // database, and the start of the stop tells which stop was meant. Booleans arrive as "t".
    EXPECT_EQ(cluster->rows(QStringLiteral("SELECT old_reason, new_reason, changed_by,"
                                           " changed_at > now() - interval '1 minute',"
                                           " stop_started_at = '%2'::timestamptz"
                                           " FROM dravo_stop_reason_changes WHERE run_id = '%1' ORDER BY changed_at")
                                .arg(id, run.stops.first().startedAt.toString(Qt::ISODateWithMs))),
              (QList<QStringList>{{"", "ожидание", "press_one", "t", "t"},
                                  {"ожидание", "обрыв ленты", "press_one", "t", "t"}}));
    EXPECT_EQ(cluster->value(QStringLiteral("SELECT reason FROM dravo_stops WHERE run_id = '%1'").arg(id)),
              QStringLiteral("обрыв ленты"));
}

TEST_F(ServerRoles, AStopUnderWayGrowsOnTheServerWhileItsSessionIsOpen)
{
    auto one = localJournal();
    RunRecord run = finishedRecord(pressOne, zonedTime(12, 16, QTime(8, 0), 180));
    run.end = SessionEnd::Open;
    const QDateTime stopStarted = run.startedAt.addSecs(600);
    // A stop still going on is saved with the end it has reached so far. Its start stays the same
    // in every save below, and only the end moves: 15, 20, then 25 seconds.
    run.stops = {{stopStarted, stopStarted.addSecs(15), {}}};
    one->save(run, {{run.startedAt, 150, 0.0}});
    SharedJournal shared(as(QStringLiteral("press_one")), pressOne);
    ASSERT_EQ(shared.sendQueued(*one), 1);
    const auto endOnTheServer = [&] {
        // The length in whole seconds, worked out by the server from its own two times, so it
        // would also show a start that had moved.
        return cluster->value(
            QStringLiteral("SELECT extract(epoch FROM ended_at - started_at)::int FROM dravo_stops WHERE run_id = '%1'")
                .arg(run.id));
    };
    EXPECT_EQ(endOnTheServer(), QStringLiteral("15"));

    run.stops = {{stopStarted, stopStarted.addSecs(20), {}}};
    one->save(run, {});
    ASSERT_EQ(shared.sendQueued(*one), 1);
    EXPECT_EQ(endOnTheServer(), QStringLiteral("20"));

    run.end = SessionEnd::Operator;
    // The last growth comes in the same save that finishes the session; it must still be taken,
    // although the stop may not change afterwards.
    run.stops = {{stopStarted, stopStarted.addSecs(25), {}}};
    one->save(run, {});
    ASSERT_EQ(shared.sendQueued(*one), 1);
    EXPECT_EQ(endOnTheServer(), QStringLiteral("25"));

    // Finished, the stop's end is kept as it arrived.
    QSqlDatabase direct = connectAs(QStringLiteral("press_one"));
    QSqlQuery stretch(direct);
    // An error is required here, not merely nothing changed: the stop belongs to this user's own
    // press, and the run being finished is the only thing against it.
    EXPECT_FALSE(stretch.exec(QStringLiteral("UPDATE dravo_stops SET ended_at = ended_at + interval '1 hour',"
                                             " ended_local = 'x' WHERE run_id = '%1'")
                                  .arg(run.id)));
    EXPECT_EQ(endOnTheServer(), QStringLiteral("25"));
}

TEST_F(ServerRoles, AFinishedRecordSentAgainAfterItsConfirmationWasLostIsTakenAsAlreadyThere)
{
    RunRecord run = finishedRecord(pressOne, zonedTime(12, 16, QTime(8, 0), 180));
    run.stops = {{run.startedAt.addSecs(600), run.startedAt.addSecs(780), {}}};
    const QList<CountSample> points = {{run.startedAt, 150, 0.0}, {run.endedAt, 12480, 7398.4}};
    auto first = localJournal(QStringLiteral("first.sqlite"));
    first->save(run, points);
    SharedJournal shared(as(QStringLiteral("press_one")), pressOne);
    ASSERT_EQ(shared.sendQueued(*first), 1);
    const QList<QStringList> arrived = everythingOf(*cluster, run.id);

    // The same record queued again, as a press whose confirmation never came has it.
    auto again = localJournal(QStringLiteral("again.sqlite"));
    // A second local journal given the same run, id included, has its own queue and knows nothing
    // of the first sending.
    again->save(run, points);
    // Counted as sent and taken off the queue; if the server's refusal to change finished records
    // came through as a failure, the record would wait for ever.
    EXPECT_EQ(shared.sendQueued(*again), 1);
    EXPECT_TRUE(again->queuedForServer().isEmpty());
    EXPECT_EQ(everythingOf(*cluster, run.id), arrived);
    // Sending the stop again with the same lack of a reason is no change of reason, so it leaves
    // no entry.
    EXPECT_EQ(cluster->value(QStringLiteral("SELECT count(*) FROM dravo_stop_reason_changes")), QStringLiteral("0"));
}

TEST_F(ServerRoles, SessionsCountedBeforeJournalIniNamedThePressGoUnderTheNameItGives)
{
    // Counted under the computer's name, with no journal.ini yet; then journal.ini names the
    // press and its user.
    auto local = localJournal();
    // This session is finished and the next is open, because the name must be replaced for both
    // kinds.
    RunRecord before = finishedRecord(QStringLiteral("press-computer"), zonedTime(12, 16, QTime(8, 0), 180));
    before.stops = {{before.startedAt.addSecs(600), before.startedAt.addSecs(780), {}}};
    local->save(before, {{before.startedAt, 150, 0.0}});
    RunRecord open = finishedRecord(QStringLiteral("press-computer"), zonedTime(12, 16, QTime(9, 0), 180));
    open.end = SessionEnd::Open;
    local->save(open, {});

    // The name given here goes to the server, not the one stored in the records. Under their old
    // name the server would refuse them, as press_one may write only for its own press.
    SharedJournal shared(as(QStringLiteral("press_one")), pressOne);
    EXPECT_EQ(shared.sendQueued(*local), 2);
    EXPECT_TRUE(local->queuedForServer().isEmpty());
    // Ordered by start, so the finished session of 8:00 comes before the open one of 9:00.
    EXPECT_EQ(cluster->rows(QStringLiteral("SELECT press, end_reason FROM dravo_runs ORDER BY started_at")),
              (QList<QStringList>{{pressOne, "operator"}, {pressOne, "open"}}));
    EXPECT_EQ(serverCopies(QStringLiteral("dravo_stops"), QStringLiteral("run_id"), before.id), 1);
}

} // namespace dravo
