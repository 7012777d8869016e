/*
 * Checks what a start makes of the journal file that an earlier run left behind. Each test first
 * writes a file with JournalDatabase and closes it by leaving a scope, then opens it again as the
 * program would and looks at the messages, the records and the files in the folder. The order
 * matters, since damage is found during one run and acted on at the next. The clock stands still,
 * so names that contain the time can be compared exactly.
 */
#include "journal/Journal.h"
#include "journal/JournalDatabase.h"
#include "journal/JournalFixture.h"
#include "journal/JournalWriter.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace dravo {

using namespace std::chrono_literals;

namespace {

// Becomes the 20261216-143205 in the name of a file moved aside.
const QDateTime startNow(QDate(2026, 12, 16), QTime(14, 32, 5));

Clock startClock()
{
    return [] { return startNow; };
}

// Names no server, so the journal is kept on this machine only.
JournalSettings pressOnItsOwn()
{
    return JournalSettings{QStringLiteral("Ротация 1"), {}, {}, {}};
}

// A journal of a hundred sessions, the last "r99", whose timelines' table is damaged inside:
// its sessions read as they were kept, the whole file does not.
void writeJournalDamagedInside(const QString &file)
{
    {
        JournalDatabase journal(file, startClock());
        journal.openForWriting();
        for (int i = 0; i < 100; ++i) {
            // The sessions start a minute apart from 08:00, so r99 starts at 09:39 and is the
            // latest.
            const RunRecord run = finishedRun(QStringLiteral("r%1").arg(i), moscowTime(15, 8, 0).addSecs(60 * i));
            QList<CountSample> points;
            for (int p = 0; p < 10; ++p)
                points << CountSample{run.startedAt.addSecs(p), 100 * p, 38.7 * p};
            journal.save(run, points);
        }
        // Brings the pages from the write-ahead log into the main file. SQLite reads a page from
        // the log while it is still there, so damage done to the main file alone could go
        // unnoticed.
        journal.foldWriteAheadLog();
    }
    // Both stay zero if a query fails, and the check for a page above 1 then stops before anything
    // is overwritten. Page 1 holds SQLite's header and schema, so the table cannot have its root
    // there.
    qint64 page = 0;
    qint64 pageSize = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("pages"));
        db.setDatabaseName(file);
        db.open();
        QSqlQuery query(db);
        query.exec(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'samples'"));
        if (query.next())
            page = query.value(0).toLongLong();
        query.exec(QStringLiteral("PRAGMA page_size"));
        if (query.next())
            pageSize = query.value(0).toLongLong();
    }
    // The connection and the query must be gone before this call, hence the scope above; Qt warns
    // of a connection still in use otherwise.
    QSqlDatabase::removeDatabase(QStringLiteral("pages"));
    ASSERT_GT(page, 1);
    QFile bytes(file);
    ASSERT_TRUE(bytes.open(QIODevice::ReadWrite));
    // SQLite numbers pages from 1, so with pages of 4096 bytes page 5 begins at byte 16384.
    // Exactly one page is overwritten, the root of the samples table, and the sessions' own pages
    // are untouched.
    ASSERT_TRUE(bytes.seek((page - 1) * pageSize));
    ASSERT_EQ(bytes.write(QByteArray(pageSize, '\x07')), pageSize);
}

} // namespace

TEST(JournalStart, DamageInsideIsToldAfterTheOpeningAndTheFileMovedAsideAtTheNextStart)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("journal.sqlite"));
    writeJournalDamagedInside(file);
    {
        Journal journal(file, pressOnItsOwn(), startClock(), 200ms);
        QSignalSpy problems(&journal, &Journal::problem);
        const auto last = journal.lastSession();
        ASSERT_TRUE(last) << "the journal answers without waiting for the whole file";
        EXPECT_EQ(last->id, QStringLiteral("r99"));
        // qWaitFor keeps the event loop running, which a signal queued from another thread needs
        // in order to arrive.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !problems.isEmpty(); }, 10000));
        EXPECT_TRUE(problems.first().first().toString().startsWith(QStringLiteral("Журнал тиражей %1 поврежден (").arg(file)))
            << qPrintable(problems.first().first().toString());
        EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("*.broken-*")}, QDir::Files), QStringList())
            << "not moved aside while the program runs";
    }
    // The journal above is closed by now, so this stands for the next start of the program.
    JournalDatabase next(file, startClock());
    EXPECT_EQ(next.openForWriting(), QStringLiteral("Журнал тиражей не читался и отложен как "
                                                    "journal.sqlite.broken-20261216-143205; начат новый журнал"));
    EXPECT_FALSE(next.lastSession()) << "a new journal";
    const QString aside = file + QStringLiteral(".broken-20261216-143205");
    EXPECT_TRUE(QFile::exists(aside + QStringLiteral(".damaged"))) << "what the check found goes with it";
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".damaged")));
    JournalDatabase kept(aside);
    ASSERT_TRUE(kept.openForReading());
    // Reads the session alone. Its timeline is in the damaged table and is not asked for.
    EXPECT_EQ(kept.record(QStringLiteral("r99")), finishedRun(QStringLiteral("r99"), moscowTime(15, 8, 0).addSecs(60 * 99)))
        << "the sessions stay readable in the file moved aside";
}

TEST(JournalStart, SessionsWaitForASharedJournalOnlyWhenJournalIniNamesOne)
{
    // Both rounds do the same work on a new folder; only the server in the settings differs.
    for (const bool serverNamed : {false, true}) {
        SCOPED_TRACE(serverNamed ? "a server named" : "no server");
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("journal.sqlite"));
        {
            // An earlier run that knew of no server: one finished session and one that was still
            // open when the program ended.
            JournalDatabase before(file, startClock());
            before.openForWriting();
            before.save(finishedRun(QStringLiteral("before"), moscowTime(15, 8, 0)), {});
            RunRecord leftOpen = finishedRun(QStringLiteral("left-open"), moscowTime(15, 9, 0));
            leftOpen.end = SessionEnd::Open;
            before.save(leftOpen, {});
        }
        JournalSettings settings = pressOnItsOwn();
        if (serverNamed)
            settings.server = ServerSettings{QStringLiteral("127.0.0.1"), 1, QStringLiteral("dravo"), QStringLiteral("press")};
        {
            JournalWriter writer(file, settings, startClock(), 200ms);
            writer.start();
            RunRecord after = finishedRun(QStringLiteral("after"), moscowTime(15, 10, 0));
            // A stop of 140 seconds without a reason. The reason given afterwards finds it by the
            // session's id and the stop's start, so both must be the same as in the saved record.
            after.stops << PressStop{after.startedAt.addSecs(60), after.startedAt.addSecs(200), QString()};
            writer.save(after, {});
            writer.setStopReason(after.id, after.stops.first().startedAt, QStringLiteral("ожидание"));
            writer.close();
        }
        JournalDatabase journal(file);
        ASSERT_TRUE(journal.openForReading());
        // With a server named, the sessions kept before it was named are queued too. The ids are
        // expected in alphabetical order, not by start, which would put "before" first.
        EXPECT_EQ(journal.queuedForServer(),
                  serverNamed ? (QList<QString>{QStringLiteral("after"), QStringLiteral("before"), QStringLiteral("left-open")})
                              : QList<QString>());
        // Expected in both rounds: what an earlier run left open is closed as interrupted, with or
        // without a server.
        EXPECT_EQ(journal.record(QStringLiteral("left-open")).end, SessionEnd::Interrupted);
        EXPECT_EQ(journal.record(QStringLiteral("after")).stops.first().reason, QStringLiteral("ожидание"))
            << "kept all the same";
    }
}

TEST(JournalStart, AJournalFoundWholeAfterAllIsKeptAndItsDamageMarkDropped)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("journal.sqlite"));
    const RunRecord run = finishedRun(QStringLiteral("kept"), moscowTime(15, 8, 0));
    {
        JournalDatabase journal(file, startClock());
        journal.openForWriting();
        journal.save(run, {});
        // A check cut short by a failing disk read, say, that the file itself does not bear out.
        journal.markDamaged(QStringLiteral("disk I/O error"));
    }
    JournalDatabase next(file, startClock());
    // An empty text means that there is nothing to tell. The mark alone must not get the file
    // moved aside; its contents decide.
    EXPECT_EQ(next.openForWriting(), QString());
    EXPECT_EQ(next.record(run.id), run);
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".damaged"))) << "checked whole once, not at every start";
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("*.broken-*")}, QDir::Files), QStringList());
}

} // namespace dravo
