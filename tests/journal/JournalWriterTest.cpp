/*
 * Checks the way of a session into the journal file, first from Journal down to SQLite and then
 * from SessionRecorder through Journal. Records are handed over while the file is locked, not yet
 * opened or kept without a server, and are read back through a JournalDatabase of their own, so
 * the file counts and not what the writing side remembers. For the recorder, a test changes the
 * shown figures, then calls the matching notification, and compares the record, the timeline and
 * the counted totals. Figures and clock are passed in as callables, which lets a test move both by
 * hand.
 */
#include "journal/Journal.h"
#include "journal/JournalDatabase.h"
#include "journal/JournalFixture.h"
#include "journal/SessionRecorder.h"
#include "support/QtPrinters.h"
#include "textconv/Exception.h"

#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace dravo {

using namespace std::chrono_literals;

namespace {

const QDateTime fixedNow = QDateTime(QDate(2026, 12, 16), QTime(14, 32, 5));

// Opens a connection of its own for each call, so it sees only what has reached the file.
RunRecord readBack(const QString &file, const QString &id)
{
    JournalDatabase journal(file);
    journal.openForReading();
    return journal.record(id);
}

// Another program holding the journal locked for writing, until it lets go.
class WriteLock
{
public:
    // The connection has the fixed name "lock", so only one WriteLock can be in use at a time.
    explicit WriteLock(const QString &file)
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lock"));
        m_db.setDatabaseName(file);
        m_db.open();
        // The transaction is left open on purpose. It keeps other connections from writing until
        // release() commits it.
        QSqlQuery(m_db).exec(QStringLiteral("BEGIN EXCLUSIVE"));
    }
    ~WriteLock() { release(); }
    void release()
    {
        // The destructor calls release() again after a test has done so; the closed connection
        // makes the second call do nothing.
        if (!m_db.isOpen())
            return;
        QSqlQuery(m_db).exec(QStringLiteral("COMMIT"));
        m_db.close();
        // Drops the last handle to the connection, which Qt wants gone before removeDatabase.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("lock"));
    }

private:
    QSqlDatabase m_db;
};

} // namespace

TEST(JournalWriter, ALockedJournalIsReportedOnceAndWrittenWhenItIsFree)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("journal.sqlite"));
    Journal journal(file, JournalSettings{QStringLiteral("Ротация 1"), {}, {}, {}}, [] { return fixedNow; }, 200ms);
    QSignalSpy problems(&journal, &Journal::problem);
    // Lets the journal finish opening first, so the lock meets the saves below and not the
    // opening.
    journal.waitUntilWritten();

    WriteLock lock(file);
    RunRecord run = finishedRun(QStringLiteral("r1"), moscowTime(16, 8, 0));
    journal.save(run, {});
    run.countAtEnd = QStringLiteral("1020");
    // The second save has the same id and goes further than the first: 1020 copies and one point
    // of the timeline. Both are handed over under the lock, and the file must end up with the
    // later state.
    journal.save(run, {{run.endedAt, 1020, 612.0}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return problems.size() >= 1; }, 10000));
    // Tried again and again while locked, but told once.
    QTest::qWait(600);
    // The 600 ms span three retry intervals of 200 ms, so a report for each failed try would show
    // up here as further entries.
    EXPECT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems.first().first().toString().startsWith(QStringLiteral("Журнал тиражей: ")))
        << problems.first().first().toString().toStdString();

    lock.release();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // A read that throws counts as not written yet, and the wait goes on until it succeeds
            // or the 10 seconds are over.
            try {
                return readBack(file, QStringLiteral("r1")).countAtEnd == QStringLiteral("1020");
            } catch (const Exception &) {
                return false;
            }
        },
        10000));
    JournalDatabase written(file);
    written.openForReading();
    EXPECT_EQ(written.samplesOf(QStringLiteral("r1")).size(), 1) << "the timeline kept while waiting";
}

// The program opens its journal only once the window is up: a record handed over before
// is written once it opens, and at the latest when the journal closes.
TEST(JournalWriter, WhatIsHandedOverBeforeTheJournalOpensIsWritten)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("journal.sqlite"));
    const RunRecord early = finishedRun(QStringLiteral("early"), moscowTime(15, 9, 0));
    const RunRecord atClose = finishedRun(QStringLiteral("at-close"), moscowTime(15, 10, 0));
    {
        Journal journal(file, JournalSettings{QStringLiteral("Ротация 1"), {}, {}, {}}, [] { return fixedNow; },
                        Journal::DefaultRetryAfter, Journal::Opening::Later);
        journal.save(early, {});
        // With Opening::Later, save() only holds the record; not even an empty file may appear
        // before start().
        EXPECT_FALSE(QFile::exists(file)) << "not opened yet";
        journal.start();
        journal.waitUntilWritten();
        // Read while the journal is still alive, so it is start() that got the record written and
        // not the closing.
        EXPECT_EQ(readBack(file, QStringLiteral("early")), early);
    }
    {
        // This one is never started. Leaving the scope has to open the file, write the record and
        // close it again.
        Journal journal(file, JournalSettings{QStringLiteral("Ротация 1"), {}, {}, {}}, [] { return fixedNow; },
                        Journal::DefaultRetryAfter, Journal::Opening::Later);
        journal.save(atClose, {});
    }
    EXPECT_EQ(readBack(file, QStringLiteral("at-close")), atClose);
}

TEST(JournalWriter, AMalformedJournalIniIsReportedAndTheJournalKeptLocally)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("journal.sqlite"));
    // The last field carries the reader's message, and no server is named, as the reader leaves it
    // for a file it cannot parse.
    JournalSettings settings{QStringLiteral("Ротация 1"), {}, {}, QStringLiteral("journal.ini: не разобрать строки файла; общий журнал не ведется")};
    Journal journal(file, settings, [] { return fixedNow; }, 200ms);
    QSignalSpy problems(&journal, &Journal::problem);
    journal.save(finishedRun(QStringLiteral("r2"), moscowTime(16, 8, 0)), {});
    journal.waitUntilWritten();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !problems.isEmpty(); }, 5000));
    // The message must come through word for word, and the session below must be kept in spite of
    // it.
    EXPECT_EQ(problems.first().first().toString(), settings.problem);
    EXPECT_EQ(readBack(file, QStringLiteral("r2")).id, QStringLiteral("r2"));
}

namespace {

// The window's figures as the recorder reads them; the test moves them.
struct ShownFigures
{
    QString count = QStringLiteral("0");
    QString linear = QStringLiteral("0,00");
    QString square = QStringLiteral("0,00");

    RunRecord operator()() const
    {
        // Begins with a complete record and replaces three texts, so the numbers have to be filled
        // again to agree with them. The id and the start are left empty and the fixture's two
        // device errors stay in; the recorder must put its own values in their place, as the
        // expected single error shows.
        RunRecord r = finishedRun(QString(), QDateTime());
        r.countAtEnd = count;
        r.linearMetres = linear;
        r.squareMetres = square;
        fillNumbersFromTexts(r);
        return r;
    }
};

} // namespace

TEST(SessionRecorder, RecordsTheSessionWithItsTimelineAndHowItEnded)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("journal.sqlite"));
    QDateTime now = moscowTime(16, 8, 0);
    Journal journal(file, JournalSettings{QStringLiteral("Ротация 1"), {}, {}, {}}, [&] { return now; });
    ShownFigures figures;
    // The timeline's interval is 50 ms of real time. The hour for the other interval is far longer
    // than the test runs, so it does not come due.
    SessionRecorder recorder(journal, [&] { return figures(); }, [&] { return now; }, 50ms, 1h);

    // Set before the session opens, because the recorder reads the count at the start from the
    // figures at that moment.
    figures.count = QStringLiteral("12");
    recorder.sessionOpened(QStringLiteral("COM1"), QStringLiteral("/dev/pts/3"));
    // Many changes between two sample times make one point.
    for (int count = 13; count <= 40; ++count) {
        figures.count = QString::number(count);
        recorder.countChanged(count);
    }
    // Waits past the 50 ms in real time. The recorder's clock does not move with it and is
    // advanced by hand on the next line.
    QTest::qWait(60);
    now = now.addSecs(10);
    figures.count = QStringLiteral("41");
    figures.linear = QStringLiteral("17,04");
    // The metres are passed in hundredths: 1704 is the 17,04 shown in the linear field.
    recorder.metresChanged(1704, 0);
    recorder.countChanged(41);
    recorder.deviceErrorShown();
    figures.count = QStringLiteral("45");
    recorder.countChanged(45);
    now = now.addSecs(3);
    recorder.sessionClosed(SessionEnd::DeviceLost);
    journal.waitUntilWritten();

    JournalDatabase written(file);
    ASSERT_TRUE(written.openForReading());
    // The recorder makes up the id, so the session is looked up by its day and the id is taken
    // from what is found.
    const QList<RunRecord> runs = written.runsStartedBetween(moscowTime(16, 0, 0), moscowTime(17, 0, 0));
    ASSERT_EQ(runs.size(), 1);
    const RunRecord run = written.record(runs.first().id);
    EXPECT_EQ(run.countAtStart, QStringLiteral("12"));
    EXPECT_EQ(run.countAtEnd, QStringLiteral("45"));
    EXPECT_EQ(run.end, SessionEnd::DeviceLost);
    EXPECT_EQ(run.portName, QStringLiteral("COM1"));
    EXPECT_EQ(run.devicePath, QStringLiteral("/dev/pts/3"));
    EXPECT_EQ(run.press, QStringLiteral("Ротация 1"));
    EXPECT_EQ(run.deviceErrors, 1);
    EXPECT_EQ(run.startedAt, moscowTime(16, 8, 0));
    // The clock was moved by 10 and then 3 seconds.
    EXPECT_EQ(run.endedAt, moscowTime(16, 8, 0).addSecs(13));
    QList<qint64> counts;
    for (const CountSample &sample : written.samplesOf(run.id))
        counts << sample.count;
    // Opened at 12; the changes before the interval is up make no point; 40 stood longer than
    // the interval: a point where it began to stand; one due at 41; the end at 45.
    EXPECT_EQ(counts, (QList<qint64>{12, 40, 41, 45}));
}

namespace {

// The texts a figure's field shows in turn during one session, from the one it shows when
// the session opens, and what the session counted.
struct CountedCase
{
    const char *name;
    QString atStart;
    QStringList shown;
    qint64 counted;
    // Each pair is the last count before the drop and the count after it, in the order they
    // happened.
    QList<QList<QVariant>> restarts; // counterRestarted(from, to), for the count
};

void PrintTo(const CountedCase &given, std::ostream *os)
{
    *os << given.name;
}

// Googletest allows only letters, digits and underscores, so "from zero" becomes from_zero. Two
// names that differ only in other characters would collide.
std::string caseName(const ::testing::TestParamInfo<CountedCase> &info)
{
    std::string name = info.param.name;
    // isalnum is undefined for negative values, which a plain char can have, hence the cast.
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

// Increases are added up, and after a drop the new number itself is added. "starting again twice"
// gives 200 + 5 + 45 + 3 + 7 = 260. A drop to -5 adds nothing but is counted on from, so 30 and
// then 7 up to 2 make 37. Without a number at the start, the first 10 is only where counting
// begins, and 30 adds 20.
const CountedCase countCases[] = {
    {"from zero", "0", {"1", "2", "200"}, 200, {}},
    {"on from where the last session stopped", "150", {"151", "320"}, 170, {}},
    // Started again: what it counted since is the new number.
    {"a counter that starts again", "0", {"100", "200", "5", "50"}, 250, {{200, 5}}},
    {"starting again twice", "0", {"200", "5", "50", "3", "10"}, 260, {{200, 5}, {50, 3}}},
    {"a drop below zero adds nothing", "0", {"30", "-5", "2"}, 37, {{30, -5}}},
    {"no number at the start: counting from the first", "", {"10", "30"}, 20, {}},
};

// The totals are in hundredths: from 605,83 to 700,00 is 9417. Here the reading after a drop
// decides. 0,39 followed by 5,00 is a new start, 10000 + 500. 4,00 followed by 101,00 is a stray
// reading and is passed over, giving 10100; taken as a new start it would have given 20100.
const CountedCase metresCases[] = {
    {"from zero", "0,00", {"0,39", "77,47"}, 7747, {}},
    {"on from where the last session stopped", "605,83", {"606,22", "700,00"}, 9417, {}},
    {"a counter that starts again", "0,00", {"100,00", "0,39", "5,00"}, 10500, {}},
    {"a length reading the next does not go on from", "0,00", {"100,00", "4,00", "101,00"}, 10100, {}},
};

class RecorderCounts : public ::testing::TestWithParam<CountedCase>
{
protected:
    // A session of the recorder whose figures show the given texts, as the journal keeps it.
    RunRecord recordedSession(const std::function<void(SessionRecorder &, ShownFigures &)> &counting)
    {
        const QString file = folder.filePath(QStringLiteral("journal.sqlite"));
        const QDateTime now = moscowTime(16, 8, 0);
        QString id;
        {
            // The scope closes the recorder and then the journal, so everything is in the file
            // before it is read back.
            Journal journal(file, JournalSettings{QStringLiteral("Ротация 1"), {}, {}, {}}, [&] { return now; });
            ShownFigures figures;
            SessionRecorder recorder(journal, [&] { return figures(); }, [&] { return now; }, 1h, 1h);
            // Watching begins before the session opens. The spy is a member because the test looks
            // at its entries after the recorder is gone.
            restarts = std::make_unique<QSignalSpy>(&recorder, &SessionRecorder::counterRestarted);
            counting(recorder, figures);
            recorder.sessionClosed(SessionEnd::Operator);
        }
        JournalDatabase written(file);
        written.openForReading();
        // The folder is new for each test and holds one session. If none was written, value(0)
        // gives an empty record and the comparisons fail without reading past the end.
        return written.runsStartedBetween(now.addDays(-1), now.addDays(1)).value(0);
    }

    QTemporaryDir folder;
    std::unique_ptr<QSignalSpy> restarts;
};

// A suite of its own, so that the counts and the metres can each be given their own table over the
// same base.
class CopiesCounted : public RecorderCounts
{
};

class MetresCounted : public RecorderCounts
{
};

} // namespace

TEST_P(CopiesCounted, AreTheCountsIncreasesAndADropIsTheCounterStartingAgain)
{
    const CountedCase &given = GetParam();
    const RunRecord run = recordedSession([&](SessionRecorder &recorder, ShownFigures &figures) {
        figures.count = given.atStart;
        recorder.sessionOpened(QStringLiteral("COM1"), QStringLiteral("/dev/pts/3"));
        for (const QString &text : given.shown) {
            figures.count = text;
            // value() throws on a text that is no number, so only atStart may be empty in the
            // table, since it is never converted.
            recorder.countChanged(integerOf(text).value());
        }
    });
    EXPECT_EQ(run.countedCopies, given.counted);
    EXPECT_EQ(run.countAtStart, given.atStart);
    EXPECT_EQ(QList<QList<QVariant>>(*restarts), given.restarts);
}

INSTANTIATE_TEST_SUITE_P(Sessions, CopiesCounted, ::testing::ValuesIn(countCases),
                         caseName);

TEST_P(MetresCounted, AreBothMetresFieldsIncreasesInHundredths)
{
    const CountedCase &given = GetParam();
    const RunRecord run = recordedSession([&](SessionRecorder &recorder, ShownFigures &figures) {
        // Both fields show the same texts, so one expected total serves for the linear and the
        // square metres.
        figures.linear = given.atStart;
        figures.square = given.atStart;
        recorder.sessionOpened(QStringLiteral("COM1"), QStringLiteral("/dev/pts/3"));
        for (const QString &text : given.shown) {
            const qint64 hundredths = metresInHundredths(text).value();
            recorder.metresChanged(hundredths, hundredths);
        }
    });
    EXPECT_EQ(run.countedLinearHundredths, given.counted);
    EXPECT_EQ(run.countedSquareHundredths, given.counted);
    // Holds for the cases with a drop as well, where the total does take account of a new start.
    EXPECT_TRUE(restarts->isEmpty()) << "only the count tells of a counter that started again";
}

INSTANTIATE_TEST_SUITE_P(Sessions, MetresCounted, ::testing::ValuesIn(metresCases),
                         caseName);

} // namespace dravo
