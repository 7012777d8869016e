// The history of all presses from a real PostgreSQL server that another session holds up
// with a lock on the journal's table: the window says it is reading and stays at hand, an
// answer superseded meanwhile is never shown, and neither the window nor the program waits
// for the held-up read when it closes.
#include "history/HistoryFixture.h"
#include "history/JournalWindow.h"
#include "journal/SharedJournal.h"
#include "journal/WorkerThread.h"
#include "support/QtPrinters.h"
#include "testkit/PostgresCluster.h"
#include "testkit/ProgramHarness.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <tuple>

namespace dravo {

using namespace std::chrono_literals;

namespace {

// Far more than closing may take, far less than the lock is held.
constexpr auto closesWithin = 2000ms;

// Another session's lock on the journal's table: every read of it waits until it is let
// go, or until the server ends the session after a minute, should a test never let go.
class TableLock
{
public:
    explicit TableLock(const PostgresCluster &cluster)
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("table-lock"));
        m_db.setHostName(cluster.socketFolder());
        m_db.setPort(cluster.port());
        m_db.setDatabaseName(cluster.database());
        m_db.setUserName(cluster.user());
        m_db.setPassword(cluster.password());
        if (!m_db.open())
            throw std::runtime_error("no session to lock with: " + m_db.lastError().text().toStdString());
        for (const char *sql : {"SET idle_in_transaction_session_timeout = '60s'", "BEGIN",
                                "LOCK TABLE dravo_runs IN ACCESS EXCLUSIVE MODE"}) {
            QSqlQuery query(m_db);
            if (!query.exec(QString::fromUtf8(sql)))
                throw std::runtime_error(std::string(sql) + ": " + query.lastError().text().toStdString());
        }
    }
    ~TableLock() { release(); }

    void release()
    {
        if (!m_db.isValid())
            return;
        QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("table-lock"));
    }

private:
    QSqlDatabase m_db;
};

class SharedHistoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        cluster = std::make_unique<PostgresCluster>();
        // Two presses' runs on the server, each sent from its own press's journal.
        RunRecord other = finishedRun("other-13", localTime(13, 10, 0), 30, "5000", "5000", "1936,80", "1626,91");
        RunRecord another = finishedRun("other-14", localTime(14, 10, 0), 30, "6000", "6000", "2324,15", "1952,29");
        RunRecord own = finishedRun("own-14", localTime(14, 12, 0), 30, "700", "700", "271,15", "227,77");
        for (auto [folder, press, runs] : {std::tuple{&sent, QStringLiteral("Ротация 1"), QList{other, another}},
                                           std::tuple{&sentByThisPress, own.press, QList{own}}}) {
            saveRuns(folder->file(), runs);
            JournalDatabase outbox(folder->file());
            outbox.openForWriting();
            SharedJournal(server(), press).sendQueued(outbox);
        }
        ASSERT_EQ(cluster->value(QStringLiteral("SELECT count(*) FROM dravo_runs")), "3");
    }

    void TearDown() override
    {
        // A read left running ends once the lock is gone, before its server does.
        EXPECT_TRUE(QTest::qWaitFor([] { return !WorkerThread::anyLeftRunning(); }, 20000));
    }

    ServerSettings server() const
    {
        ServerSettings settings;
        settings.host = cluster->socketFolder();
        settings.port = cluster->port();
        settings.database = cluster->database();
        settings.user = cluster->user();
        settings.passwordFile = cluster->passwordFile();
        settings.sslMode = QStringLiteral("disable");
        return settings;
    }

    // A session of the server waits for a lock: the history's read has reached it.
    bool readHeldUp() const
    {
        return QTest::qWaitFor(
            [&] { return cluster->value(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock'")) != "0"; },
            10000);
    }

    std::unique_ptr<PostgresCluster> cluster;
    JournalFolder sent;
    JournalFolder sentByThisPress;
    JournalFolder local;
};

template <typename T>
T &control(QWidget &window, const char *name)
{
    T *found = window.findChild<T *>(QLatin1String(name));
    if (!found)
        throw std::runtime_error(std::string("no control ") + name);
    return *found;
}

QList<QStringList> runsShown(QWidget &window)
{
    return shownTable(control<QTableView>(window, "runsTable"));
}

QString messageShown(QWidget &window)
{
    const QLabel &message = control<QLabel>(window, "journalMessage");
    return message.isVisible() ? message.text() : QString();
}

void choosePresses(QWidget &window, const QString &choice)
{
    QComboBox &presses = control<QComboBox>(window, "pressChoice");
    presses.setCurrentIndex(presses.findText(choice));
}

// The presses' names and ordered runs of the lines shown.
QStringList pressesAndRuns(const QList<QStringList> &table)
{
    QStringList lines;
    const qsizetype run = table.first().indexOf(QStringLiteral("Тираж"));
    const qsizetype press = table.first().indexOf(QStringLiteral("Машина"));
    for (const QStringList &row : table.mid(1))
        lines << (press < 0 ? QString() : row[press] + u' ') + row[run];
    return lines;
}

} // namespace

TEST_F(SharedHistoryTest, AReadHeldUpLeavesTheWindowAtHandAndASupersededAnswerIsNeverShown)
{
    saveRuns(local.file(), {finishedRun("own-13", localTime(13, 9, 0), 30, "900", "900", "348,62", "292,84")});
    JournalSettings settings = historySettings();
    settings.server = server();
    JournalWindow window(nullptr, local.file(), settings, historyClock());
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isReading(); }, 10000));
    ASSERT_EQ(pressesAndRuns(runsShown(window)), QStringList{"900"});

    // Every table the window ever shows from here on.
    QList<QStringList> shownSince;
    QObject::connect(control<QTableView>(window, "runsTable").model(), &QAbstractItemModel::modelReset, &window,
                     [&] { shownSince << pressesAndRuns(runsShown(window)); });

    TableLock lock(*cluster);
    choosePresses(window, QStringLiteral("все машины"));
    EXPECT_EQ(messageShown(window), "Чтение общего журнала…");
    ASSERT_TRUE(readHeldUp());
    EXPECT_TRUE(window.isReading());

    // This press's own journal is at hand meanwhile.
    choosePresses(window, QStringLiteral("эта машина"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isReading(); }, 10000));
    EXPECT_EQ(pressesAndRuns(runsShown(window)), QStringList{"900"});
    EXPECT_EQ(messageShown(window), "");

    // Asked again for one day while the week's read still waits: only the day's answer is shown.
    control<QDateEdit>(window, "fromDate").setDate(QDate(2026, 1, 14));
    control<QDateEdit>(window, "toDate").setDate(QDate(2026, 1, 14));
    choosePresses(window, QStringLiteral("все машины"));
    EXPECT_TRUE(window.isReading());
    lock.release();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isReading(); }, 10000));
    const QStringList day = {"Ротация 1 6000", "Ротация 2 700"};
    EXPECT_EQ(pressesAndRuns(runsShown(window)), day);
    EXPECT_EQ(shownSince, (QList<QStringList>{{"900"}, day}));
    EXPECT_EQ(control<QLabel>(window, "rangeText").text(), "(08:00 14.01.2026 — 08:00 15.01.2026)");
}

TEST_F(SharedHistoryTest, ClosingTheHistoryDoesNotWaitForAReadHeldUp)
{
    JournalSettings settings = historySettings();
    settings.server = server();
    auto window = std::make_unique<JournalWindow>(nullptr, local.file(), settings, historyClock());
    window->show();
    TableLock lock(*cluster);
    choosePresses(*window, QStringLiteral("все машины"));
    ASSERT_TRUE(readHeldUp());

    QElapsedTimer closing;
    closing.start();
    window.reset();
    EXPECT_LT(closing.elapsed(), closesWithin.count());
    // Left to itself, the read ends once the lock is let go.
    EXPECT_TRUE(WorkerThread::anyLeftRunning());
    lock.release();
}

TEST_F(SharedHistoryTest, ClosingTheProgramDoesNotWaitForAHistoryReadHeldUp)
{
    ProgramHarness app;
    app.writeDataFile(QStringLiteral("journal.ini"), cluster->journalSettingsText(QStringLiteral("Ротация 2")));
    app.start();
    app.menuItem("Journalmenu").trigger();
    QWidget &history = app.widget("JournalWindow");
    TableLock lock(*cluster);
    choosePresses(history, QStringLiteral("все машины"));
    ASSERT_TRUE(readHeldUp());

    QElapsedTimer closing;
    closing.start();
    app.stop();
    EXPECT_LT(closing.elapsed(), closesWithin.count());
    EXPECT_EQ(app.errorBoxes(), QStringList());
    lock.release();
}

} // namespace dravo
