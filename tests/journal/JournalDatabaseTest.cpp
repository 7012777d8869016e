/*
 * Runs the session journal against real SQLite files and checks what it stores, queues for the
 * server, migrates and refuses. Most tests save records through one JournalDatabase and read them
 * back through it, through a second one, or through a plain SQLite connection that sees only the
 * file. Migration tests first write a file in an earlier layout and close it, then let
 * openForWriting() bring it up to date. A journal has to be opened before it is saved to, and
 * sessions left open are closed by a separate call after that. The clock is fixed, so names made
 * from the time can be compared exactly.
 */
#include "journal/FigureTexts.h"
#include "journal/JournalDatabase.h"
#include "journal/JournalFixture.h"
#include "journal/SampleRecords.h"
#include "journal/StartUpSql.h"
#include "support/QtPrinters.h"
#include "support/ScratchFiles.h"
#include "testkit/EarlierJournal.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace dravo {

namespace {

// The name of a journal set aside is made from this moment, so the test of damaged files spells it
// out as 20261216-143205.
const QDateTime fixedNow(QDate(2026, 12, 16), QTime(14, 32, 5));

class JournalDatabaseTest : public ::testing::Test
{
protected:
    // Each test gets a fixture of its own and so an empty folder, removed with all its files when
    // the fixture goes.
    QTemporaryDir folder;
    QString file() const { return folder.filePath(QStringLiteral("journal.sqlite")); }
    Clock clock() const { return [] { return fixedNow; }; }

    // What another program sees in the file, through a connection of its own.
    QVariant scalar(const QString &sql)
    {
        // Declared outside the block because the query and the connection must be gone before
        // removeDatabase(); Qt warns of a connection still in use otherwise.
        QVariant value;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("look"));
            db.setDatabaseName(file());
            db.open();
            QSqlQuery query(db);
            // A statement that fails or finds no row leaves the value invalid, which reads as 0 or
            // an empty string in the comparisons.
            if (query.exec(sql) && query.next())
                value = query.value(0);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("look"));
        return value;
    }
};

// A journal as its first version wrote it: sessions, rows and timelines, no queue for a server.
void writeVersionOneJournal(const QString &file, const RunRecord &run)
{
    {
        // ASSERT_TRUE returns from the function it stands in, which is why this helper returns
        // void; a failure here ends the helper, not the test that called it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("v1"));
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // The version number is set last, once the tables stand. It is what distinguishes this
        // file from a new one, whose user_version SQLite reports as 0.
        for (const char *sql : {
                 "CREATE TABLE runs (id TEXT PRIMARY KEY, press TEXT NOT NULL, started_at TEXT NOT NULL,"
                 " started_utc INTEGER NOT NULL, ended_at TEXT NOT NULL, ended_utc INTEGER NOT NULL,"
                 " end_reason TEXT NOT NULL, port TEXT NOT NULL, device TEXT NOT NULL, run_text TEXT NOT NULL,"
                 " run INTEGER, bundle_size TEXT NOT NULL, format TEXT NOT NULL, count_start_text TEXT NOT NULL,"
                 " count_start INTEGER, count_end_text TEXT NOT NULL, count_end INTEGER, linear_text TEXT NOT NULL,"
                 " linear REAL, square_text TEXT NOT NULL, square REAL, remaining_text TEXT NOT NULL, remaining INTEGER,"
                 " destinations TEXT NOT NULL, total_text TEXT NOT NULL, difference_text TEXT NOT NULL,"
                 " device_errors INTEGER NOT NULL)",
                 "CREATE INDEX runs_by_start ON runs (started_utc)",
                 "CREATE TABLE run_rows (run_id TEXT NOT NULL, row INTEGER NOT NULL, name TEXT NOT NULL,"
                 " quantity TEXT NOT NULL, done INTEGER NOT NULL, PRIMARY KEY (run_id, row))",
                 "CREATE TABLE samples (run_id TEXT NOT NULL, at TEXT NOT NULL, at_utc INTEGER NOT NULL,"
                 " count INTEGER NOT NULL, linear REAL NOT NULL, PRIMARY KEY (run_id, at_utc))",
                 "PRAGMA user_version=1"})
            ASSERT_TRUE(q.exec(QString::fromUtf8(sql))) << sql;
        // The values go in by position, so the six bound below must keep the order of the first
        // six columns. Everything else is literal and independent of the record passed in: the
        // migration test expects the count 1010 from here.
        q.prepare(QStringLiteral(
            "INSERT INTO runs VALUES (?, ?, ?, ?, ?, ?, 'operator', 'COM1', '/dev/ttyS0', '1000', 1000, '100', '84',"
            " '0', 0, '1010', 1010, '605,83', 605.83, '508,90', 508.9, '0', 0, 'ЦЕНТР', '300', '710', 0)"));
        q.addBindValue(run.id);
        q.addBindValue(run.press);
        q.addBindValue(run.startedAt.toString(Qt::ISODateWithMs));
        q.addBindValue(run.startedAt.toMSecsSinceEpoch());
        q.addBindValue(run.endedAt.toString(Qt::ISODateWithMs));
        q.addBindValue(run.endedAt.toMSecsSinceEpoch());
        ASSERT_TRUE(q.exec());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("v1"));
}

} // namespace

TEST_F(JournalDatabaseTest, ANewJournalIsTheNewestVersionInWalMode)
{
    JournalDatabase journal(file(), clock());
    EXPECT_EQ(journal.openForWriting(), QString());
    EXPECT_TRUE(journal.isWritable());
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA user_version")).toInt(), JournalDatabase::SchemaVersion);
    // WAL mode is recorded in the file itself, so a connection that never asked for it sees it
    // too.
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
}

TEST_F(JournalDatabaseTest, ARecordComesBackWholeWithItsRowsTimelineAndOffsets)
{
    JournalDatabase journal(file(), clock());
    journal.openForWriting();
    const RunRecord run = finishedRun(QStringLiteral("a1"), moscowTime(15, 22, 10));
    // The middle point lies between the two ends of the session, so the comparison below also
    // shows that the points come back in order of time.
    const QList<CountSample> samples = {{run.startedAt, 0, 0}, {run.startedAt.addSecs(10), 170, 102.1},
                                        {run.endedAt, 1010, 605.83}};
    journal.save(run, samples);

    EXPECT_EQ(journal.record(QStringLiteral("a1")), run);
    // Two QDateTime values of the same instant compare equal whatever their offsets, so the three
    // hours of Moscow time are checked by themselves.
    EXPECT_EQ(journal.record(QStringLiteral("a1")).startedAt.offsetFromUtc(), 3 * 3600);
    EXPECT_EQ(journal.samplesOf(QStringLiteral("a1")), samples);
    const QList<RunRecord> listed = journal.runsStartedBetween(moscowTime(15, 0, 0), moscowTime(16, 0, 0));
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first().destinations(), QStringLiteral("ЦЕНТР, СЕВЕР, ЮГ"));
    EXPECT_EQ(listed.first().countAtEnd, QStringLiteral("1010"));
    EXPECT_EQ(listed.first().countedCopies, 1010) << "what the history adds up";
    // Row by row, so that a failure names the row instead of only saying that two records differ.
    for (int row = 0; row < 10; ++row) {
        EXPECT_EQ(listed.first().rows[row].name, run.rows[row].name) << "row " << row + 1;
        EXPECT_EQ(listed.first().rows[row].quantity, run.rows[row].quantity)
            << "row " << row + 1 << ": a job goes on only with the same quantities";
    }
    // The session began at 22:10, a minute before this range opens. That it ran on into the range
    // does not count: a listing goes by the start.
    EXPECT_TRUE(journal.runsStartedBetween(moscowTime(15, 22, 11), moscowTime(16, 0, 0)).isEmpty());
    EXPECT_EQ(journal.queuedForServer(), QList<QString>{QStringLiteral("a1")});
}

TEST_F(JournalDatabaseTest, AListingReadsEachRowInItsOwnPlace)
{
    JournalDatabase journal(file(), clock());
    journal.openForWriting();
    // Starts an hour before fixedNow, inside the day listed below.
    RunRecord run = finishedRun(QStringLiteral("rows"), fixedNow.addSecs(-3600));
    run.rows = rowsOnlyTheirTableKeeps();
    journal.save(run, {});
    const QList<RunRecord> listed = journal.runsStartedBetween(fixedNow.addDays(-1), fixedNow);
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first().rows, run.rows);
    // The listing and the single lookup have to agree on the whole record, not just on its rows.
    EXPECT_EQ(listed.first(), journal.record(QStringLiteral("rows")));
}

// A row the window did not use is not kept, and reads back as the window shows one; a row
// used in an earlier state of the session and not now is taken away.
TEST_F(JournalDatabaseTest, OnlyTheRowsUsedAreKeptAndTheRecordReadsBackWithAllTen)
{
    JournalDatabase journal(file(), clock());
    journal.openForWriting();
    RunRecord run = finishedRun(QStringLiteral("used"), moscowTime(15, 22, 10));
    run.end = SessionEnd::Open;
    // A row left without a quantity is the operator's doing, and is kept as it is.
    run.rows[5] = {QString(), QString(), false};
    // The numbers are derived from the texts, so they are filled in again after the row changes;
    // the record compared below would otherwise carry stale ones.
    fillNumbersFromTexts(run);
    // Rows are numbered from 1 in the table and from 0 in the record, so rows[5] appears as 6. The
    // inner SELECT puts them in order before they are joined, which keeps the text comparable.
    const auto keptRows = [&] {
        return scalar(QStringLiteral("SELECT group_concat(row, ' ') FROM (SELECT row FROM run_rows"
                                     " WHERE run_id = 'used' ORDER BY row)"))
            .toString();
    };
    journal.save(run, {});
    EXPECT_EQ(keptRows(), QStringLiteral("1 2 3 6"));
    EXPECT_EQ(journal.record(run.id), run);

    // A default row counts as not used, unlike rows[5] above with its explicit values. Saving
    // again therefore has to delete table row 3 and leave row 6, giving "1 2 6".
    run.rows[2] = {};
    journal.save(run, {});
    EXPECT_EQ(keptRows(), QStringLiteral("1 2 6"));
    EXPECT_EQ(journal.record(run.id), run);
    // A range of one second from the start itself: its lower end is included.
    const QList<RunRecord> listed = journal.runsStartedBetween(run.startedAt, run.startedAt.addSecs(1));
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first().rows, run.rows);
}

// An earlier file's figures get the numbers behind their texts, none where a text is no
// number; its rows not used are taken away and read back all the same.
TEST_F(JournalDatabaseTest, AnEarlierJournalGetsTheNumbersBehindItsTexts)
{
    // Outlives the block below, whose end closes the earlier journal before the new one opens the
    // same file.
    QList<RunRecord> kept;
    {
        VersionTwoJournal earlier(file());
        int minute = 0;
        for (const FigureText &figure : figureTexts) {
            // The counter gives each figure its own id and start, so no record overwrites another.
            RunRecord run = finishedRun(QStringLiteral("figure-%1").arg(minute), moscowTime(15, 8, minute));
            ++minute;
            const QString text = QString::fromUtf8(figure.text);
            for (QString *field : {&run.runText, &run.bundleSize, &run.format, &run.countAtStart, &run.countAtEnd,
                                   &run.linearMetres, &run.squareMetres, &run.remaining, &run.total, &run.difference})
                *field = text;
            run.rows[0].quantity = text;
            run.rows[5] = {QString(), QString(), false};
            earlier.save(run, {});
            kept << run;
        }
    }
    JournalDatabase journal(file(), clock());
    EXPECT_EQ(journal.openForWriting(), QString());
    // Records were added in the order of figureTexts, so one index finds both the record and what
    // its text should give.
    for (qsizetype i = 0; i < kept.size(); ++i) {
        const FigureText &figure = figureTexts[i];
        SCOPED_TRACE(figure.text);
        const RunRecord migrated = journal.record(kept[i].id);
        // One text was put into all ten fields, yet the fields read it differently: the sixth and
        // seventh numbers are the metres in hundredths, the second is the number as given, and the
        // rest are integers.
        EXPECT_EQ(migrated.numbers,
                  (RunNumbers{figure.integer, figure.given, figure.integer, figure.integer, figure.integer,
                              figure.hundredths, figure.hundredths, figure.integer, figure.integer, figure.integer}));
        EXPECT_EQ(migrated.rows[0].quantityNumber, figure.given);
        // The second row was not overwritten, so an ordinary quantity is seen to survive next to
        // the odd ones.
        EXPECT_EQ(migrated.rows[1].quantityNumber, 300);
        // The numbers were checked above. Here they are replaced by those of the record as saved,
        // so the whole-record comparison speaks only of the texts, rows and times.
        RunRecord texts = migrated;
        texts.numbers = kept[i].numbers;
        texts.countedCopies = kept[i].countedCopies;
        texts.countedLinearHundredths = kept[i].countedLinearHundredths;
        texts.countedSquareHundredths = kept[i].countedSquareHundredths;
        for (size_t row = 0; row < texts.rows.size(); ++row)
            texts.rows[row].quantityNumber = kept[i].rows[row].quantityNumber;
        EXPECT_EQ(texts, kept[i]) << "every text and row as it was";
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM run_rows")).toInt(), 4 * kept.size())
        << "the three named and the one without a quantity";
}

TEST_F(JournalDatabaseTest, AnOpenSessionIsRewrittenAsItGoesAndItsTimelineGrows)
{
    JournalDatabase journal(file(), clock());
    journal.openForWriting();
    RunRecord run = finishedRun(QStringLiteral("a2"), moscowTime(15, 22, 10));
    run.end = SessionEnd::Open;
    run.countAtEnd = QStringLiteral("170");
    journal.save(run, {{run.startedAt, 0, 0}});
    EXPECT_EQ(journal.queuedForServer(), QList<QString>{QStringLiteral("a2")})
        << "an open session goes to the shared journal as it runs";
    run.countAtEnd = QStringLiteral("340");
    // Only the new point is handed over. The earlier one has to stay, which is why two are
    // expected, while the record itself is replaced and remains a single row.
    journal.save(run, {{run.startedAt.addSecs(10), 340, 204.2}});

    EXPECT_EQ(journal.record(QStringLiteral("a2")).countAtEnd, QStringLiteral("340"));
    EXPECT_EQ(journal.samplesOf(QStringLiteral("a2")).size(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM runs")).toInt(), 1);
}


TEST_F(JournalDatabaseTest, AStateSavedWhileAnOlderOneIsOnItsWayIsSentInItsTurnAndEachPointOnce)
{
    JournalDatabase writer(file(), clock());
    writer.openForWriting();
    // A second connection to the same file: the sender sees only what the writer has committed,
    // and both stay open throughout.
    JournalDatabase sender(file(), clock());
    sender.openForSending();
    RunRecord run = finishedRun(QStringLiteral("a5"), moscowTime(15, 22, 10));
    run.end = SessionEnd::Open;
    const CountSample first{run.startedAt, 0, 0};
    const CountSample second{run.startedAt.addSecs(5), 170, 100.5};
    const CountSample last{run.startedAt.addSecs(10), 340, 204.2};

    writer.save(run, {first});
    // A Sending is a snapshot of the record and of the points not yet confirmed. confirmSent()
    // takes it back to know how much the server now has.
    const JournalDatabase::Sending opened = sender.sending(run.id);
    EXPECT_EQ(opened.newSamples, QList<CountSample>{first});
    run.countAtEnd = QStringLiteral("170");
    writer.save(run, {second});
    // The state with count 170 was saved after this snapshot was taken. Confirming must settle the
    // snapshot only; if it cleared the session from the queue outright, 170 would never be sent.
    sender.confirmSent(opened);
    EXPECT_EQ(sender.queuedForServer(), QList<QString>{run.id}) << "the newer state waits for its turn";

    // The first point was confirmed with the opening state, so only the one at 5 seconds is left
    // to send.
    const JournalDatabase::Sending running = sender.sending(run.id);
    EXPECT_EQ(running.record.countAtEnd, QStringLiteral("170"));
    EXPECT_EQ(running.newSamples, QList<CountSample>{second}) << "a point the server has is not sent again";
    // The session ends while its running state is on its way: the end must not be lost.
    run.end = SessionEnd::Operator;
    run.countAtEnd = QStringLiteral("340");
    writer.save(run, {last});
    sender.confirmSent(running);
    ASSERT_EQ(sender.queuedForServer(), QList<QString>{run.id}) << "the finished state waits for its turn";

    const JournalDatabase::Sending finished = sender.sending(run.id);
    EXPECT_EQ(finished.record.end, SessionEnd::Operator);
    EXPECT_EQ(finished.newSamples, QList<CountSample>{last});
    // Nothing was saved since this snapshot, so confirming it is what finally empties the queue.
    sender.confirmSent(finished);
    EXPECT_TRUE(sender.queuedForServer().isEmpty());
}
TEST_F(JournalDatabaseTest, SessionsLeftOpenReadAsInterruptedAndWaitForTheServer)
{
    {
        // Goes out of scope with the session still Open in the file, which is all that a crash
        // leaves behind.
        JournalDatabase crashed(file(), clock());
        crashed.openForWriting();
        RunRecord run = finishedRun(QStringLiteral("a3"), moscowTime(15, 22, 10));
        run.end = SessionEnd::Open;
        crashed.save(run, {});
    }
    JournalDatabase journal(file(), clock());
    journal.openForWriting();
    // Opening the journal alone does not settle such sessions; this call does, and it needs the
    // journal open for writing.
    journal.closeInterruptedSessions();
    EXPECT_EQ(journal.record(QStringLiteral("a3")).end, SessionEnd::Interrupted);
    EXPECT_EQ(journal.queuedForServer(), QList<QString>{QStringLiteral("a3")});
}

// A job is offered to be continued when its last session counted some of the run and not
// all of it, however that session ended; only the journal's last session counts.
TEST_F(JournalDatabaseTest, TheLastSessionLeavesItsJobUnfinishedWhenItCountedSomeOfTheRunAndNotAll)
{
    // The count and what remains are kept as the texts a record holds, so that an empty one can
    // stand for a run never typed.
    struct Case
    {
        const char *name;
        SessionEnd end;
        const char *count;
        const char *remaining;
        bool unfinished;
    };
    // A job is unfinished when both numbers are above zero: 350 counted with 650 left is, 1000
    // with 0 left and 0 with 1000 left are not. An empty remainder has no number, so there is
    // nothing to continue even at 350.
    const Case cases[] = {
        {"closed at 350 of 1000", SessionEnd::ProgramClosed, "350", "650", true},
        {"interrupted at 350", SessionEnd::Interrupted, "350", "650", true},
        {"stopped by the operator at 350", SessionEnd::Operator, "350", "650", true},
        {"device lost at 350", SessionEnd::DeviceLost, "350", "650", true},
        {"counted to its end", SessionEnd::ProgramClosed, "1000", "0", false},
        {"nothing counted", SessionEnd::ProgramClosed, "0", "1000", false},
        {"no run typed", SessionEnd::ProgramClosed, "350", "", false},
    };
    // All cases share one file. Each takes the next day, so its own session is the latest one
    // there and earlier cases cannot answer for it.
    int day = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        JournalDatabase journal(file(), clock());
        journal.openForWriting();
        // By itself this session would be an unfinished job, 200 counted and 800 left. In the
        // cases that expect none, it shows that the journal does not fall back to an older
        // session.
        RunRecord earlier = finishedRun(QStringLiteral("earlier-%1").arg(day), moscowTime(day, 9, 0));
        earlier.end = SessionEnd::ProgramClosed;
        earlier.countAtEnd = QStringLiteral("200");
        earlier.remaining = QStringLiteral("800");
        fillNumbersFromTexts(earlier);
        journal.save(earlier, {});
        RunRecord last = finishedRun(QStringLiteral("last-%1").arg(day), moscowTime(day, 10, 0));
        last.end = c.end;
        last.countAtEnd = QString::fromLatin1(c.count);
        last.remaining = QString::fromLatin1(c.remaining);
        last.jobName = QStringLiteral("Вечерняя газета");
        // The texts were changed after finishedRun(), so the numbers behind them are brought into
        // line before saving.
        fillNumbersFromTexts(last);
        journal.save(last, {});
        const auto job = journal.unfinishedJob();
        EXPECT_EQ(job.has_value(), c.unfinished);
        // The value may be read only if there is one; a missing job has already been reported by
        // the line above.
        if (job)
            EXPECT_EQ(*job, last) << "with its rows, to be restored";
        ++day;
    }
}

TEST_F(JournalDatabaseTest, AnInterruptedSessionsTimelineEndsAtItsLastStoredCount)
{
    const RunRecord cutOff = [] {
        RunRecord run = finishedRun(QStringLiteral("cut-off"), moscowTime(15, 22, 10));
        run.end = SessionEnd::Open;
        return run;
    }();
    // Written every five seconds, its last point taken up to ten seconds before.
    const QList<CountSample> points = {{cutOff.startedAt, 0, 0}, {cutOff.startedAt.addSecs(10), 170, 102.1}};
    // The same session under another id, with a timeline that already reaches its end. Closing it
    // must not add that last point a second time.
    RunRecord toItsEnd = cutOff;
    toItsEnd.id = QStringLiteral("to-its-end");
    const QList<CountSample> pointsToTheEnd = points + QList<CountSample>{{toItsEnd.endedAt, 1010, 605.83}};
    {
        JournalDatabase crashed(file(), clock());
        crashed.openForWriting();
        crashed.save(cutOff, points);
        crashed.save(toItsEnd, pointsToTheEnd);
    }
    JournalDatabase journal(file(), clock());
    journal.openForWriting();
    journal.closeInterruptedSessions();
    // The added point is taken from the record: its end time, count 1010 and 605.83 metres.
    // Without it the timeline would stop at 170.
    EXPECT_EQ(journal.samplesOf(cutOff.id), (points + QList<CountSample>{{cutOff.endedAt, 1010, 605.83}}));
    EXPECT_EQ(journal.samplesOf(toItsEnd.id), pointsToTheEnd) << "its last point says so already";
}

TEST_F(JournalDatabaseTest, AnEarlierVersionIsMigratedWithItsRecordsKept)
{
    const RunRecord run = finishedRun(QStringLiteral("old"), moscowTime(14, 20, 0));
    writeVersionOneJournal(file(), run);

    JournalDatabase journal(file(), clock());
    EXPECT_EQ(journal.openForWriting(), QString());
    // One opening carries the file from version 1 through to the newest, not just to the next
    // version.
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA user_version")).toInt(), JournalDatabase::SchemaVersion);
    const RunRecord kept = journal.record(QStringLiteral("old"));
    EXPECT_EQ(kept.countAtEnd, QStringLiteral("1010"));
    EXPECT_EQ(kept.startedAt, run.startedAt);
    // Finished before the shared journal existed, it still goes there.
    EXPECT_EQ(journal.queuedForServer(), QList<QString>{QStringLiteral("old")});
}

namespace {

// A record of version 2 and what the migration to version 3 is to count for it.
struct StoredRun
{
    // Names the case in the trace and in printed values.
    const char *name;
    RunRecord record;
    QList<CountSample> samples;
    qint64 copies;
    // Metres are held as whole hundredths, so 605,83 is 60583 and sums stay exact.
    qint64 linearHundredths;
    qint64 squareHundredths;
};

// GoogleTest finds this by argument type and prints the name in place of the raw bytes of the
// struct.
void PrintTo(const StoredRun &given, std::ostream *os)
{
    *os << given.name;
}

RunRecord storedRun(const char *id, const QString &countAtStart, const QString &countAtEnd, const QString &linear,
                    const QString &format)
{
    RunRecord run = finishedRun(QString::fromLatin1(id), moscowTime(15, 22, 10));
    // Stored before the counted figures were; whatever the record says of them is not kept.
    run.countedCopies = run.countedLinearHundredths = run.countedSquareHundredths = 0;
    // The four texts are all a case varies. The numbers are filled from them last, because the
    // migrated record is compared with this one as a whole.
    run.countAtStart = countAtStart;
    run.countAtEnd = countAtEnd;
    run.linearMetres = linear;
    run.format = format;
    fillNumbersFromTexts(run);
    return run;
}

QList<CountSample> timeline(const RunRecord &run, const QList<std::pair<qint64, double>> &points)
{
    QList<CountSample> samples;
    // Points lie ten seconds apart from the start of the session: three of them fall at 0, 10 and
    // 20 seconds.
    for (int i = 0; i < points.size(); ++i)
        samples << CountSample{run.startedAt.addSecs(10 * i), points[i].first, points[i].second};
    return samples;
}

QList<StoredRun> storedRuns()
{
    QList<StoredRun> runs;
    // The run is used twice, as the record and as the base for the times of its points, so the two
    // cannot drift apart.
    const auto add = [&](const char *name, RunRecord run, const QList<std::pair<qint64, double>> &points, qint64 copies,
                         qint64 linear, qint64 square) {
        runs << StoredRun{name, run, timeline(run, points), copies, linear, square};
    };
    // Square metres are linear metres times the format in hundredths: 60583 * 84 / 100 = 50889.72,
    // rounded to 50890.
    add("from zero", storedRun("zero", "0", "1010", "605,83", "84"), {{0, 0}, {170, 102.1}, {1010, 605.83}}, 1010, 60583,
        50890);
    // The count at the start is taken off: 12480 - 150 = 12330. The timeline stops at 6000, so the
    // rest, 6480 copies, comes from the record's own end.
    add("begun above zero", storedRun("above", "150", "12480", "7398,40", "60"), {{150, 0}, {6000, 3542.5}}, 12330,
        739840, 443904);
    // A fall in the count means the counter began again from zero: 180, then 30 after the fall,
    // then 20 more up to the record's 50, 230 in all. The metres go the same way, 69.72 + 11.62 +
    // 7.75 = 89.09, and 8909 * 84 / 100 rounds to 7484.
    add("a counter that started again between two points", storedRun("again", "0", "50", "19,37", "84"),
        {{0, 0}, {180, 69.72}, {30, 11.62}}, 230, 8909, 7484);
    // With no starting count the first point serves as one: 30 - 10 = 20 copies and 11.62 - 3.87 =
    // 7.75 metres.
    add("no count at the start", storedRun("blank", "", "30", "11,62", "84"), {{10, 3.87}, {20, 7.75}}, 20, 775, 651);
    add("no format: no square metres", storedRun("no-format", "0", "100", "38,74", ""), {{0, 0}, {100, 38.74}}, 100,
        3874, 0);
    return runs;
}

} // namespace

TEST_F(JournalDatabaseTest, AVersionTwoJournalGetsWhatEachStoredSessionCounted)
{
    const QList<StoredRun> runs = storedRuns();
    {
        VersionTwoJournal earlier(file());
        for (const StoredRun &run : runs)
            earlier.save(run.record, run.samples);
    }
    JournalDatabase journal(file(), clock());
    EXPECT_EQ(journal.openForWriting(), QString());
    EXPECT_EQ(scalar(QStringLiteral("PRAGMA user_version")).toInt(), JournalDatabase::SchemaVersion);
    for (const StoredRun &run : runs) {
        SCOPED_TRACE(run.name);
        const RunRecord migrated = journal.record(run.record.id);
        EXPECT_EQ(migrated.countedCopies, run.copies);
        EXPECT_EQ(migrated.countedLinearHundredths, run.linearHundredths);
        EXPECT_EQ(migrated.countedSquareHundredths, run.squareHundredths);
        // The counted figures are what the migration adds, and the records were built with zeros
        // there. Setting them back to zero lets one comparison cover everything else.
        RunRecord unchanged = migrated;
        unchanged.countedCopies = unchanged.countedLinearHundredths = unchanged.countedSquareHundredths = 0;
        EXPECT_EQ(unchanged, run.record) << "nothing else of the record changes";
        // Timelines stay as they were even where they stop short of the record, as at 6000 of
        // 12480. Only sessions marked Interrupted get an end point, as the next test shows.
        EXPECT_EQ(journal.samplesOf(run.record.id), run.samples);
    }
    EXPECT_EQ(journal.queuedForServer().size(), runs.size()) << "still waiting for the server";
}

TEST_F(JournalDatabaseTest, AVersionTwoJournalsInterruptedSessionsEndTheirTimelinesAtTheirRecords)
{
    RunRecord cutOff = storedRun("cut-off", "0", "1010", "605,83", "84");
    // Already marked by the earlier program, so closeInterruptedSessions() would have nothing open
    // to find. The migration itself must add the missing end point, and the test opens the journal
    // without making that call.
    cutOff.end = SessionEnd::Interrupted;
    const QList<CountSample> points = timeline(cutOff, {{0, 0}, {170, 102.1}});
    RunRecord toItsEnd = cutOff;
    toItsEnd.id = QStringLiteral("to-its-end");
    const QList<CountSample> pointsToTheEnd = points + QList<CountSample>{{toItsEnd.endedAt, 1010, 605.83}};
    {
        VersionTwoJournal earlier(file());
        earlier.save(cutOff, points);
        earlier.save(toItsEnd, pointsToTheEnd);
    }
    JournalDatabase journal(file(), clock());
    journal.openForWriting();
    EXPECT_EQ(journal.samplesOf(cutOff.id), (points + QList<CountSample>{{cutOff.endedAt, 1010, 605.83}}));
    EXPECT_EQ(journal.samplesOf(toItsEnd.id), pointsToTheEnd);
    // The added end point repeats what the record says and is not counted twice: 170 and then 840
    // more make 1010.
    EXPECT_EQ(journal.record(cutOff.id).countedCopies, 1010);
}

TEST_F(JournalDatabaseTest, AFileThatIsNoDatabaseIsMovedAsideAndANewJournalBegun)
{
    // The text has 47 characters; the length of 48 takes in the closing zero byte as well, so the
    // copy set aside must match beyond a zero.
    const QByteArray damaged("not a journal at all, but the operator's notes\n", 48);
    // The second file begins like a real SQLite header and goes wrong after it, so looking at the
    // opening words alone would not reveal the damage.
    for (const QByteArray &bytes : {damaged, QByteArray("SQLite format 3").append(QByteArray(4000, '\x07'))}) {
        SCOPED_TRACE(visibleBytes(bytes.left(20)));
        // The fixed clock gives both passes the same name for the file set aside, so the folder is
        // emptied between them. removeRecursively() takes the folder too, hence mkpath().
        QDir(folder.path()).removeRecursively();
        QDir().mkpath(folder.path());
        writeBytes(file(), bytes);

        JournalDatabase journal(file(), clock());
        const QString aside = file() + QStringLiteral(".broken-20261216-143205");
        EXPECT_EQ(journal.openForWriting(), QStringLiteral("Журнал тиражей не читался и отложен как "
                                                           "journal.sqlite.broken-20261216-143205; начат новый журнал"));
        EXPECT_EQ(readBytes(aside), bytes) << "the damaged journal is kept as it was";
        EXPECT_TRUE(journal.isWritable());
        // Being writable is not enough: the new journal must have its tables and take a record at
        // once.
        journal.save(finishedRun(QStringLiteral("new"), moscowTime(16, 8, 0)), {});
        EXPECT_EQ(journal.record(QStringLiteral("new")).id, QStringLiteral("new"));
    }
}

TEST_F(JournalDatabaseTest, AJournalOfANewerVersionIsLeftUntouched)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("newer"));
        db.setDatabaseName(file());
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE future (x)")));
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA user_version=99")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("newer"));
    // Read after the other connection is closed, so the bytes are those that finally reached the
    // file.
    const QByteArray before = readBytes(file());

    JournalDatabase journal(file(), clock());
    EXPECT_EQ(journal.openForWriting(),
              QStringLiteral("Журнал тиражей %1 записан более новой версией программы (версия 99); записи в него не ведутся")
                  .arg(file()));
    EXPECT_FALSE(journal.isWritable());
    // Even switching to WAL mode would change the file's header, so the version has to be looked
    // at before anything is set.
    EXPECT_EQ(readBytes(file()), before);
    // No copy set aside and no -wal or -shm file next to the journal: a newer version is not
    // treated as damage.
    EXPECT_EQ(folderEntries(folder.path()), QStringList{QStringLiteral("journal.sqlite")});
}

TEST_F(JournalDatabaseTest, AFullDiskFailsTheWriteAndLosesNothingWritten)
{
    // A small disk of its own, so it can be filled quickly and without touching the folder the
    // other tests use. Where it cannot be mounted the test is skipped, not failed.
    ScratchTmpfs disk(512 * 1024);
    if (!disk.isMounted())
        GTEST_SKIP() << qPrintable(disk.failure());
    const QString path = QDir(disk.path()).filePath(QStringLiteral("journal.sqlite"));
    JournalDatabase journal(path, clock());
    journal.openForWriting();
    const RunRecord first = finishedRun(QStringLiteral("kept"), moscowTime(16, 8, 0));
    // Saved while there is still room; this is the record that must outlive the failed write.
    journal.save(first, {});
    ASSERT_TRUE(disk.fillUp());

    RunRecord big = finishedRun(QStringLiteral("big"), moscowTime(16, 9, 0));
    QList<CountSample> many;
    // A timeline this long needs many new pages, so the save cannot fit into room the file already
    // has.
    for (int i = 0; i < 20000; ++i)
        many << CountSample{big.startedAt.addSecs(i), i, i * 0.6};
    EXPECT_TRUE(failureOf([&] { journal.save(big, many); }).startsWith(QStringLiteral("Журнал тиражей: ")));
    // Read through the same object after the failure, so the journal must also remain usable.
    EXPECT_EQ(journal.record(QStringLiteral("kept")), first);
}

namespace {

// How SQLite answers a statement, one line a step ("SEARCH r USING INDEX runs_by_end ...").
QStringList queryPlan(const QString &file, const QString &sql)
{
    // Filled inside the block and returned after it, since the connection can be removed only when
    // the query and its handle are gone.
    QStringList steps;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plan"));
        db.setDatabaseName(file);
        db.open();
        QSqlQuery query(db);
        query.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
        // Each placeholder gets a null so that the statement can be executed. EXPLAIN QUERY PLAN
        // only describes the work, so the updating statements change nothing here.
        for (qsizetype i = 0; i < sql.count(u'?'); ++i)
            query.addBindValue(QVariant());
        // An error becomes a step of its own. It fits none of the accepted forms, so the test
        // fails and prints the reason.
        if (!query.exec())
            steps << QStringLiteral("failed: ") + query.lastError().text();
        // The fourth column of the plan holds the readable description; those before it only
        // number and nest the steps.
        while (query.next())
            steps << query.value(3).toString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("plan"));
    return steps;
}

} // namespace

TEST_F(JournalDatabaseTest, WhatEveryStartAsksIsAnsweredFromAnIndexInANewJournalAndABroughtUpOne)
{
    const struct
    {
        const char *name;
        QString sql;
    } statements[] = {
        {"sessions left open queued", queueSessionsEndedAsSql()},
        {"sessions left open marked", markSessionsEndedAsSql()},
        {"their timelines ended", endTimelinesAtRecordsSql()},
        {"the last session", lastSessionSql()},
        {"the unfinished job's session", sessionSql()},
    };
    // Two ways to the same schema: an index created only in new files would pass the first round
    // and fail the second.
    for (const bool broughtUp : {false, true}) {
        QDir(folder.path()).removeRecursively();
        QDir().mkpath(folder.path());
        if (broughtUp) {
            VersionTwoJournal earlier(file());
            earlier.save(finishedRun(QStringLiteral("old"), moscowTime(14, 20, 0)), {});
        }
        {
            // Closed at the end of this block, before the plans are asked for through another
            // connection.
            JournalDatabase journal(file(), clock());
            ASSERT_EQ(journal.openForWriting(), QString());
            for (int i = 0; i < 50; ++i)
                journal.save(finishedRun(QStringLiteral("r%1").arg(i), moscowTime(15, 8, i)), {});
        }
        for (const auto &statement : statements) {
            SCOPED_TRACE(std::string(broughtUp ? "brought up from version 2: " : "new: ") + statement.name);
            const QStringList plan = queryPlan(file(), statement.sql);
            // The loop below would pass without checking anything if the plan were empty.
            ASSERT_FALSE(plan.isEmpty());
            // A walk along an index is a SCAN to SQLite: sound only when a LIMIT ends it.
            const bool endsEarly = statement.sql.endsWith(QLatin1String(" LIMIT 1"));
            for (const QString &step : plan) {
                // Any key will do for a search, so " USING " is enough: it also matches a primary
                // key or a covering index. The walk below has to name a plain index.
                const bool search = step.startsWith(QLatin1String("SEARCH ")) && step.contains(QLatin1String(" USING "));
                const bool walk = step.startsWith(QLatin1String("SCAN ")) && step.contains(QLatin1String(" USING INDEX "));
                // Such a step only announces a nested query. The steps inside it are listed
                // separately and face the same check.
                const bool nested = step.contains(QLatin1String("SUBQUERY"));
                // A bare "SCAN runs" fails, as does a temporary tree built for sorting, which
                // starts with neither word. The whole plan is printed, since one step says little
                // without the others.
                EXPECT_TRUE(search || nested || (walk && endsEarly)) << qPrintable(plan.join(u'\n'));
            }
        }
    }
}

} // namespace dravo
