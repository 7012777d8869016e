// The shared journal set up by the works's administrator with the scripts the package ships:
// each press's user writes its own press's records only, a board's user only reads.
#include "journal/JournalDatabase.h"
#include "journal/ServerFixture.h"
#include "journal/SharedJournal.h"
#include "textconv/Exception.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString scripts = QStringLiteral(SERVER_SCRIPTS);
const QString pressOne = QStringLiteral("Ротация 1");
const QString pressTwo = QStringLiteral("Ротация 2");

class ServerRoles : public ServerTest
{
protected:
    void SetUp() override
    {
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
        for (const char *user : {"press_one", "press_two", "board_office"})
            cluster->rows(QStringLiteral("ALTER ROLE %1 PASSWORD '%2'")
                              .arg(QLatin1String(user), QString(cluster->password()).replace(u'\'', QStringLiteral("''"))));
    }

    // The journal.ini of a press logging in as `user`.
    ServerSettings as(const QString &user) const
    {
        ServerSettings settings = server();
        settings.user = user;
        return settings;
    }

    // A connection of that user's own, for statements the program never makes.
    QSqlDatabase connectAs(const QString &user)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), user);
        db.setHostName(cluster->socketFolder());
        db.setPort(cluster->port());
        db.setDatabaseName(cluster->database());
        db.setUserName(user);
        db.setPassword(cluster->password());
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
        return db;
    }

    void TearDown() override
    {
        for (const QString &name : QSqlDatabase::connectionNames())
            QSqlDatabase::removeDatabase(name);
    }

    QString countOnTheServer(const QString &runId) const
    {
        return cluster->value(QStringLiteral("SELECT count_end FROM dravo_runs WHERE id = '%1'").arg(runId));
    }
};

} // namespace

TEST_F(ServerRoles, EachPressWritesItsOwnRecordsWhileItRunsAndAfterANotherPresssUserIsRefused)
{
    auto one = localJournal(QStringLiteral("one.sqlite"));
    RunRecord run = finishedRecord(pressOne, zonedTime(12, 16, QTime(8, 0), 180));
    run.end = SessionEnd::Open;
    run.countAtEnd = QStringLiteral("500");
    one->save(run, {{run.startedAt, 0, 0.0}});
    SharedJournal sharedOne(as(QStringLiteral("press_one")), pressOne);
    EXPECT_EQ(sharedOne.sendQueued(*one), 1);
    run.end = SessionEnd::Operator;
    run.countAtEnd = QStringLiteral("12480");
    run.stops = {{run.startedAt.addSecs(600), run.startedAt.addSecs(700), {}}};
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
        pretending.sendQueued(*mistaken);
        ADD_FAILURE() << "the server took another press's record";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("journal.ini (press=)"))) << e.message().toStdString();
    }
    EXPECT_EQ(mistaken->queuedForServer(), QList<QString>{claimed.id});
    EXPECT_EQ(serverCopies(QStringLiteral("dravo_runs"), QStringLiteral("id"), claimed.id), 0);

    // Straight at the tables, press one's user cannot change press two's record nor add to it.
    QSqlDatabase direct = connectAs(QStringLiteral("press_one"));
    QSqlQuery rewrite(direct);
    ASSERT_TRUE(rewrite.exec(QStringLiteral("UPDATE dravo_runs SET count_end = 0 WHERE press = '%1'").arg(pressTwo)))
        << rewrite.lastError().text().toStdString();
    EXPECT_EQ(rewrite.numRowsAffected(), 0);
    QSqlQuery addRow(direct);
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
    EXPECT_EQ(readAll.value(0).toInt(), 2);
}

TEST_F(ServerRoles, ABoardsUserReadsEveryRecordAndWritesNone)
{
    auto one = localJournal();
    const RunRecord run = finishedRecord(pressOne, zonedTime(12, 16, QTime(8, 0), 180));
    one->save(run, {{run.endedAt, 12480, 7398.4}});
    SharedJournal sharedOne(as(QStringLiteral("press_one")), pressOne);
    ASSERT_EQ(sharedOne.sendQueued(*one), 1);

    SharedJournal board(as(QStringLiteral("board_office")), QString());
    EXPECT_EQ(board.runsStartedBetween(run.startedAt.addDays(-1), run.startedAt.addDays(1), true).size(), 1);
    auto forged = localJournal(QStringLiteral("forged.sqlite"));
    RunRecord written = finishedRecord(pressOne, zonedTime(12, 16, QTime(9, 0), 180));
    forged->save(written, {});
    SharedJournal boardWriting(as(QStringLiteral("board_office")), pressOne);
    EXPECT_THROW(boardWriting.sendQueued(*forged), Exception);
    QSqlDatabase direct = connectAs(QStringLiteral("board_office"));
    QSqlQuery rewrite(direct);
    EXPECT_FALSE(rewrite.exec(QStringLiteral("UPDATE dravo_runs SET count_end = 0")));
    EXPECT_EQ(countOnTheServer(run.id), run.countAtEnd);
}
