// The shared journal's tables and their versions: a server of the first version (the tables
// without a version table) brought up to date with what its records counted, presses doing
// it at once, and a server of a newer version left alone.
#include "journal/FigureTexts.h"
#include "journal/Journal.h"
#include "journal/RecordColumns.h"
#include "journal/ServerFixture.h"
#include "journal/ServerSchema.h"
#include "journal/SharedJournal.h"
#include "support/ScratchFiles.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <future>

namespace dravo {

using namespace std::chrono_literals;

namespace {

const QString press = QStringLiteral("Ротация 1");

// The tables as the first version of the program made them, and a record as it sent it.
const char *const versionOneTables =
    "CREATE TABLE dravo_runs ("
    " id TEXT PRIMARY KEY, press TEXT NOT NULL,"
    " started_at TIMESTAMPTZ NOT NULL, started_local TEXT NOT NULL,"
    " ended_at TIMESTAMPTZ NOT NULL, ended_local TEXT NOT NULL, end_reason TEXT NOT NULL,"
    " port TEXT NOT NULL, device TEXT NOT NULL, run_text TEXT NOT NULL, bundle_size TEXT NOT NULL,"
    " format TEXT NOT NULL, count_start_text TEXT NOT NULL, count_start BIGINT,"
    " count_end_text TEXT NOT NULL, count_end BIGINT, linear_text TEXT NOT NULL, linear DOUBLE PRECISION,"
    " square_text TEXT NOT NULL, square DOUBLE PRECISION, remaining_text TEXT NOT NULL,"
    " destinations TEXT NOT NULL, total_text TEXT NOT NULL, difference_text TEXT NOT NULL,"
    " device_errors INTEGER NOT NULL, received_at TIMESTAMPTZ NOT NULL DEFAULT now());"
    "CREATE INDEX dravo_runs_by_start ON dravo_runs (started_at);"
    "CREATE TABLE dravo_run_rows ("
    " run_id TEXT NOT NULL REFERENCES dravo_runs (id), row INTEGER NOT NULL, name TEXT NOT NULL,"
    " quantity TEXT NOT NULL, done BOOLEAN NOT NULL, PRIMARY KEY (run_id, row));"
    "CREATE TABLE dravo_samples ("
    " run_id TEXT NOT NULL REFERENCES dravo_runs (id), at TIMESTAMPTZ NOT NULL, at_local TEXT NOT NULL,"
    " count BIGINT NOT NULL, linear DOUBLE PRECISION NOT NULL, PRIMARY KEY (run_id, at))";

QString sqlText(const QString &text)
{
    // Keeps apart a null string, which becomes NULL, and an empty one, which becomes ''. The text
    // columns of the first version are NOT NULL, so the difference decides whether a row is
    // accepted.
    return text.isNull() ? QStringLiteral("NULL") : u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

QString sqlNumber(const std::optional<qint64> &value)
{
    return value ? QString::number(*value) : QStringLiteral("NULL");
}

// A record already on the server, and what it counted.
struct ServerRun
{
    // The texts are as the press sent them, with a decimal comma; the points are count and linear
    // figure in order of time; the last three fields are what the update must work out from them.
    const char *id;
    QString countAtStart;
    QString countAtEnd;
    QString linear;
    QString format;
    QList<std::pair<qint64, double>> points;
    qint64 copies;
    qint64 linearHundredths;
    qint64 squareHundredths;
};

// Started again: 0 to 180 gives 180, the fall to 30 gives 30 counted afresh, and the end at 50
// gives 20 more, 230 in all; linear 69.72 + 19.37 = 89.09, or 8909 hundredths. Without a count at
// the start, counting begins at the first point: 30 - 10 = 20 and 11.62 - 3.87 = 7.75. The square
// figure is the linear one times the format over 100, rounded: 60583 * 84 / 100 = 50889.72, so
// 50890. Without a format it is 0.
const QList<ServerRun> storedOnServer = {
    {"from-zero", "0", "1010", "605,83", "84", {{0, 0}, {170, 102.1}, {1010, 605.83}}, 1010, 60583, 50890},
    {"begun-above-zero", "150", "12480", "7398,40", "60", {{150, 0}, {6000, 3542.5}}, 12330, 739840, 443904},
    {"started-again-between-two-points", "0", "50", "19,37", "84", {{0, 0}, {180, 69.72}, {30, 11.62}}, 230, 8909, 7484},
    {"no-count-at-the-start", "", "30", "11,62", "84", {{10, 3.87}, {20, 7.75}}, 20, 775, 651},
    {"no-format", "0", "100", "38,74", "", {{0, 0}, {100, 38.74}}, 100, 3874, 0},
};

// Lays out a server as the first version left it, with the runs of storedOnServer already on it,
// for the tests that bring it up to date.
class ServerSchemaTest : public ServerTest
{
protected:
    void makeVersionOneServer()
    {
        // Made by the press's user, as its first connection made them.
        cluster->rows(QStringLiteral("SET ROLE %1; %2").arg(cluster->user(), QString::fromUtf8(versionOneTables)));
        const QDateTime start = zonedTime(12, 16, QTime(8, 0), 180);
        for (const ServerRun &run : storedOnServer) {
            const auto linear = realOf(run.linear);
            // One time fills both the timestamp and its local text. The square is left empty with
            // a NULL number for every run, so the update can get it only from the linear figure
            // and the format. The first arg() call fills %1 to %9, the second the two left over,
            // %10 and %11.
            cluster->rows(QStringLiteral(
                "INSERT INTO dravo_runs (id, press, started_at, started_local, ended_at, ended_local, end_reason, port,"
                " device, run_text, bundle_size, format, count_start_text, count_start, count_end_text, count_end,"
                " linear_text, linear, square_text, square, remaining_text, destinations, total_text, difference_text,"
                " device_errors) VALUES (%1, %2, %3::timestamptz, %3, %4::timestamptz, %4, 'operator', 'COM1', '/dev/ttyS0',"
                " '1000', '100', %5, %6, %7, %8, %9, %10, %11, '', NULL, '0', '', '0', '0', 0)")
                              .arg(sqlText(QString::fromLatin1(run.id)), sqlText(press), sqlText(storedTime(start)),
                                   sqlText(storedTime(start.addSecs(600))), sqlText(run.format), sqlText(run.countAtStart),
                                   sqlNumber(integerOf(run.countAtStart)), sqlText(run.countAtEnd),
                                   sqlNumber(integerOf(run.countAtEnd)))
                              .arg(sqlText(run.linear), linear ? QString::number(*linear, 'g', 17) : QStringLiteral("NULL")));
            for (int i = 0; i < run.points.size(); ++i) {
                // Ten seconds apart, which keeps the points in order, before the end at 600
                // seconds, and clear of the primary key on run and time.
                const QDateTime at = start.addSecs(10 * i);
                // Seventeen significant digits carry a double to the server and back unchanged.
                cluster->rows(QStringLiteral("INSERT INTO dravo_samples (run_id, at, at_local, count, linear)"
                                             " VALUES (%1, %2::timestamptz, %2, %3, %4)")
                                  .arg(sqlText(QString::fromLatin1(run.id)), sqlText(storedTime(at)))
                                  .arg(run.points[i].first)
                                  .arg(QString::number(run.points[i].second, 'g', 17)));
            }
        }
    }

    QString version() const { return cluster->value(QStringLiteral("SELECT max(version) FROM dravo_schema")); }
};

} // namespace

TEST_F(ServerSchemaTest, AFirstVersionServerGetsWhatEachOfItsRecordsCounted)
{
    makeVersionOneServer();
    SharedJournal shared(server(), press);
    const QDateTime day = zonedTime(12, 16, QTime(0, 0), 180);
    // Nothing else has touched the old tables, so using the shared journal is what brings them up
    // to date, and the old records must be readable in the same call.
    ASSERT_EQ(shared.runsStartedBetween(day, day.addDays(1), true).size(), storedOnServer.size());

    EXPECT_EQ(version(), QString::number(serverJournalVersion));
    for (const ServerRun &run : storedOnServer) {
        SCOPED_TRACE(run.id);
        // The results are compared as text, the form in which the cluster hands back every value.
        EXPECT_EQ(cluster->rows(QStringLiteral("SELECT counted_copies, counted_linear_hundredths, counted_square_hundredths"
                                               " FROM dravo_runs WHERE id = '%1'")
                                    .arg(QLatin1String(run.id))),
                  (QList<QStringList>{{QString::number(run.copies), QString::number(run.linearHundredths),
                                       QString::number(run.squareHundredths)}}));
    }
    // A record sent now keeps what its press counted, and the history reads it back.
    auto local = localJournal();
    const RunRecord sent = finishedRecord(press, zonedTime(12, 16, QTime(12, 0), 180));
    local->save(sent, {});
    EXPECT_EQ(shared.sendQueued(*local), 1);
    // One second from the start is enough to single out the run just sent, since the stored ones
    // all began at 8:00.
    const QList<RunRecord> read = shared.runsStartedBetween(sent.startedAt, sent.startedAt.addSecs(1), false);
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read.first().countedCopies, sent.countedCopies);
    EXPECT_EQ(read.first().countedSquareHundredths, sent.countedSquareHundredths);
}

TEST_F(ServerSchemaTest, TheAdministratorsScriptBringsAFirstVersionServerToThisVersionAsAPressWould)
{
    makeVersionOneServer();
    runAdministratorsSchemaScript();
    EXPECT_EQ(version(), QString::number(serverJournalVersion));
    // A function, because the same question is asked after the first run of the script and again
    // after the second.
    const auto counted = [&] {
        return cluster->rows(QStringLiteral("SELECT id, counted_copies, counted_linear_hundredths,"
                                            " counted_square_hundredths FROM dravo_runs ORDER BY id"));
    };
    QList<QStringList> expected;
    for (const ServerRun &run : storedOnServer)
        expected << QStringList{QString::fromLatin1(run.id), QString::number(run.copies),
                                QString::number(run.linearHundredths), QString::number(run.squareHundredths)};
    // Has to match the server's ORDER BY id. The ids are lower case and differ in their letters
    // early on, so Qt's order and the server's agree.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(counted(), expected);

    // Run again it changes nothing; a press then finds its tables as it would have made them.
    runAdministratorsSchemaScript();
    EXPECT_EQ(counted(), expected);
    SharedJournal shared(server(), press);
    const QDateTime day = zonedTime(12, 16, QTime(0, 0), 180);
    // The press comes to tables already at its version and must simply read them.
    EXPECT_EQ(shared.runsStartedBetween(day, day.addDays(1), true).size(), storedOnServer.size());
    // One row of version after two runs of the script and a visit by a press: none of them added
    // another.
    EXPECT_EQ(cluster->value(QStringLiteral("SELECT count(*) FROM dravo_schema")), QStringLiteral("1"));
}

// The records of an earlier server get the numbers behind their texts as the press reads
// them, whether a press or the administrator's script brings the tables up to date; their
// rows not used are taken away, and every text stays.
TEST_F(ServerSchemaTest, AnEarlierServersRecordsGetTheNumbersBehindTheirTexts)
{
    // Both turns use the same server, so the second first drops all that the first one made. One
    // statement names all the tables, so the references between them do not stand in the way.
    for (const bool byTheAdministrator : {false, true}) {
        SCOPED_TRACE(byTheAdministrator ? "by the administrator's script" : "by a press");
        if (byTheAdministrator)
            cluster->rows(QStringLiteral("DROP TABLE dravo_schema, dravo_stops, dravo_stop_reason_changes,"
                                         " dravo_samples, dravo_run_rows, dravo_runs"));
        makeVersionOneServer();
        const QDateTime start = zonedTime(12, 17, QTime(8, 0), 180);
        int number = 0;
        for (const FigureText &figure : figureTexts) {
            const QString id = QStringLiteral("figure-%1").arg(number++);
            const QString text = sqlText(QString::fromUtf8(figure.text));
            // One text goes into every figure of the run, and the number columns for the counts
            // and the linear and square figures are not given. They start as NULL, so whatever
            // they hold later was read from the text.
            cluster->rows(QStringLiteral(
                "INSERT INTO dravo_runs (id, press, started_at, started_local, ended_at, ended_local, end_reason, port,"
                " device, run_text, bundle_size, format, count_start_text, count_end_text, linear_text, square_text,"
                " remaining_text, destinations, total_text, difference_text, device_errors) VALUES (%1, %2, %3::timestamptz,"
                " %3, %3::timestamptz, %3, 'operator', 'COM1', '/dev/ttyS0', %4, %4, %4, %4, %4, %4, %4, %4, 'A', %4, %4, 0)")
                              .arg(sqlText(id), sqlText(press), sqlText(storedTime(start.addSecs(60 * number))), text));
            // Three kinds of row: a named one with the text as its quantity, one with neither name
            // nor quantity, and one without a name whose quantity is "0". Only the last counts as
            // not used and is removed; an empty quantity is a different thing from zero and stays.
            cluster->rows(QStringLiteral("INSERT INTO dravo_run_rows (run_id, row, name, quantity, done) VALUES"
                                         " (%1, 1, 'A', %2, false), (%1, 2, '', '', false), (%1, 3, '', '0', false)")
                              .arg(sqlText(id), text));
        }
        if (byTheAdministrator) {
            runAdministratorsSchemaScript();
        } else {
            // The result of the read is not looked at; the call is there so that a press brings
            // the tables up to date.
            SharedJournal shared(server(), press);
            shared.runsStartedBetween(start, start.addDays(1), true);
        }
        // An absent number is written the way the cluster shows a NULL, so both sides compare as
        // text and a NULL is not mistaken for an empty string.
        const auto number_ = [](const std::optional<qint64> &value) {
            return value ? QString::number(*value) : QStringLiteral("<null>");
        };
        // Starts over so that each figure meets the id it was stored under; both loops must go
        // through figureTexts in the same order.
        number = 0;
        for (const FigureText &figure : figureTexts) {
            SCOPED_TRACE(figure.text);
            const QString id = QStringLiteral("figure-%1").arg(number++);
            const QString integer = number_(figure.integer);
            const QString hundredths = number_(figure.hundredths);
            // The bundle size, like the quantity of a row, is compared with another reading of the
            // text than the remaining whole numbers: figure.given instead of figure.integer. The
            // last column is the text itself, which must come through untouched.
            EXPECT_EQ(cluster->rows(QStringLiteral("SELECT run_number, bundle_size_number, format_number, count_start,"
                                                   " count_end, linear_hundredths, square_hundredths, remaining, total,"
                                                   " difference, run_text FROM dravo_runs WHERE id = '%1'")
                                        .arg(id)),
                      (QList<QStringList>{{integer, number_(figure.given), integer, integer, integer, hundredths,
                                           hundredths, integer, integer, integer, QString::fromUtf8(figure.text)}}));
            EXPECT_EQ(cluster->rows(QStringLiteral("SELECT row, quantity, quantity_number FROM dravo_run_rows"
                                                   " WHERE run_id = '%1' ORDER BY row")
                                        .arg(id)),
                      (QList<QStringList>{{QStringLiteral("1"), QString::fromUtf8(figure.text), number_(figure.given)},
                                          {QStringLiteral("2"), QString(), QStringLiteral("<null>")}}))
                << "the row not used is gone, the one without a quantity stays";
        }
    }
}

TEST_F(ServerSchemaTest, TheTablesHoldEveryColumnTheRecordIsDescribedWithInItsType)
{
    // Turns the program's description of a table into name, type and whether NULL is barred, the
    // same three things the server is asked for below.
    const auto described = [](const auto &table) {
        QList<QStringList> columns;
        for (const auto &column : table.columns) {
            // A column without a name on the server is not stored there.
            if (!column.server.name)
                continue;
            const QString type = QString::fromLatin1(column.server.type);
            // Cuts the declaration at the first constraint: "TIMESTAMPTZ NOT NULL DEFAULT now()"
            // leaves "TIMESTAMPTZ", while "DOUBLE PRECISION" stays whole, its second word being
            // none of those listed.
            const QString bare = type.section(QRegularExpression(QStringLiteral(" (NOT|PRIMARY|DEFAULT|REFERENCES) ")), 0, 0);
            // A primary key bars NULL without saying so, and the server reports such a column as
            // not null.
            const bool notNull = type.contains(QStringLiteral("NOT NULL")) || type.contains(QStringLiteral("PRIMARY KEY"));
            columns << QStringList{QString::fromLatin1(column.server.name), bare, notNull ? QStringLiteral("t") : QStringLiteral("f")};
        }
        return columns;
    };
    // The server's own names of the types, as it reports its columns' types.
    const auto asTheServerNamesThem = [&](QList<QStringList> columns) {
        // PostgreSQL knows its types by more than one name: TIMESTAMPTZ is reported as "timestamp
        // with time zone". Asking the server itself for the name saves keeping a list of them
        // here.
        for (QStringList &column : columns)
            column[1] = cluster->value(QStringLiteral("SELECT format_type('%1'::regtype, NULL)").arg(column[1]));
        return columns;
    };
    const auto onTheServer = [&](const char *table) {
        // Numbers above 0 leave out the system columns, and dropped columns are passed over
        // because they stay in pg_attribute. The two times named are on the server without being
        // part of the description.
        return cluster->rows(QStringLiteral("SELECT attname, format_type(atttypid, atttypmod), attnotnull FROM pg_attribute"
                                            " WHERE attrelid = '%1'::regclass AND attnum > 0 AND NOT attisdropped"
                                            " AND attname NOT IN ('received_at', 'updated_at') ORDER BY attnum")
                                 .arg(QLatin1String(table)));
    };
    // Columns added by an update stand at the end of a table, while a table made afresh has them
    // in the described order, so the order is left out of the comparison.
    const auto sorted = [](QList<QStringList> rows) {
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    for (const bool fromVersionOne : {false, true}) {
        SCOPED_TRACE(fromVersionOne ? "migrated from the first version" : "made afresh");
        if (fromVersionOne) {
            cluster->rows(QStringLiteral("DROP TABLE dravo_schema, dravo_stops, dravo_samples, dravo_run_rows, dravo_runs"));
            makeVersionOneServer();
        }
        SharedJournal shared(server(), press);
        // The span is empty on purpose: the read is wanted only for making the tables or bringing
        // them up to date.
        shared.runsStartedBetween(QDateTime::currentDateTime(), QDateTime::currentDateTime(), true);
        EXPECT_EQ(sorted(onTheServer("dravo_runs")), sorted(asTheServerNamesThem(described(runsTable()))));
        EXPECT_EQ(sorted(onTheServer("dravo_run_rows")), sorted(asTheServerNamesThem(described(rowsTable()))));
        EXPECT_EQ(sorted(onTheServer("dravo_samples")), sorted(asTheServerNamesThem(described(samplesTable()))));
        EXPECT_EQ(sorted(onTheServer("dravo_stops")), sorted(asTheServerNamesThem(described(stopsTable()))));
    }
}

TEST_F(ServerSchemaTest, TwoPressesFindingAnOldServerAtOnceBothGoOnAndItIsBroughtUpToDateOnce)
{
    makeVersionOneServer();
    // A maintenance session holds the records' table, so that both presses are at the
    // update together when it lets go.
    auto maintenance = cluster->lockTables(QStringLiteral("dravo_runs"));
    const QDateTime day = zonedTime(12, 16, QTime(0, 0), 180);
    // Each press makes its SharedJournal inside its own thread, as a Qt database connection may be
    // used only in the thread that made it. An error comes back as its message, so a failed
    // comparison shows the reason in place of the number of runs.
    const auto readAll = [&] {
        try {
            SharedJournal shared(server(), press);
            return QString::number(shared.runsStartedBetween(day, day.addDays(1), true).size());
        } catch (const Exception &e) {
            return e.message();
        }
    };
    // Without launch::async the work could be put off until get(), and the two would never meet at
    // the lock.
    std::future<QString> first = std::async(std::launch::async, readAll);
    std::future<QString> second = std::async(std::launch::async, readAll);
    // Counts the sessions of the presses' user that wait for a lock; at two, both have come as far
    // as the locked table. This is an EXPECT for a reason: returning early would destroy the
    // futures before the lock, and their destructors would wait for threads still held by it.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return cluster->value(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE usename = '%1'"
                                                 " AND wait_event_type = 'Lock'").arg(cluster->user()))
                == u'2';
        },
        20'000))
        << "the presses never both waited";
    maintenance.reset();

    EXPECT_EQ(first.get(), QString::number(storedOnServer.size()));
    EXPECT_EQ(second.get(), QString::number(storedOnServer.size()));
    // A single row, so the press that came second found the work done and did not add a version of
    // its own.
    EXPECT_EQ(cluster->rows(QStringLiteral("SELECT version FROM dravo_schema")), QList<QStringList>{{QString::number(serverJournalVersion)}});
    // 12480 at the end less 150 at the start.
    EXPECT_EQ(cluster->value(QStringLiteral("SELECT counted_copies FROM dravo_runs WHERE id = 'begun-above-zero'")),
              QStringLiteral("12330"));
}

TEST_F(ServerSchemaTest, AServerOfANewerVersionIsLeftAloneWithAMessageAndTheRecordsWait)
{
    {
        // Makes the tables at this program's version first, and its connection is closed with the
        // block before the version is raised.
        SharedJournal shared(server(), press);
        shared.runsStartedBetween(QDateTime::currentDateTime(), QDateTime::currentDateTime(), true);
    }
    const QString newer = QString::number(serverJournalVersion + 1);
    cluster->rows(QStringLiteral("UPDATE dravo_schema SET version = %1").arg(newer));

    Journal journal(folder.filePath(QStringLiteral("journal.sqlite")),
                    JournalSettings{press, server(), {}, {}}, systemClock(), 100ms);
    // Attached before the first save, so that no report can come before someone is listening.
    QSignalSpy problems(&journal, &Journal::problem);
    const RunRecord first = finishedRecord(press, zonedTime(12, 16, QTime(8, 0), 180));
    const RunRecord second = finishedRecord(press, zonedTime(12, 16, QTime(9, 0), 180));
    journal.save(first, {});
    // Waiting this way keeps the event loop running, which a signal sent from another thread needs
    // in order to arrive.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !problems.isEmpty(); }, 20'000));
    // Saved only after the first problem was told, so that it leads to one more attempt against
    // the same server.
    journal.save(second, {});
    journal.waitUntilWritten();

    // A second connection to the file the Journal writes, since both use the name journal.sqlite
    // in the fixture's folder.
    auto local = localJournal();
    EXPECT_TRUE(QTest::qWaitFor([&] { return local->queuedForServer().size() == 2; }, 5'000));
    // A direct attempt gives the full message, which is then compared with the one the Journal
    // reported.
    const QString message = failureOf([&] { SharedJournal(server(), press).sendQueued(*local); });
    EXPECT_EQ(message, QStringLiteral("Общий журнал на сервере %1 ведет более новая версия программы (версия таблиц %2);"
                                      " записи ждут в журнале этого пресса")
                           .arg(cluster->socketFolder(), newer));
    // A second report might still be waiting in the event queue; delivering it first makes the
    // count below mean something.
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(problems.size(), 1) << "told once, though tried again";
    EXPECT_EQ(problems.first().first().toString(), message);
    // The tables are there this time, made at the start, so 0 means that they are empty.
    EXPECT_EQ(serverRuns(), 0);
    // The older program must not write its own version over the newer one.
    EXPECT_EQ(cluster->value(QStringLiteral("SELECT max(version) FROM dravo_schema")), newer);
}

} // namespace dravo
