#include "journal/Journal.h"
#include "journal/JournalDatabase.h"
#include "journal/ServerFixture.h"
#include "journal/SharedJournal.h"
#include "support/ScratchFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace dravo {

using namespace std::chrono_literals;

namespace {

constexpr int arrivalTimeoutMs = 20'000;
const QString press = QStringLiteral("Ротация 3");

// The journal as the window runs it, from a journal.ini naming the test's server, trying
// again soon after a failure.
class SharedJournalWriterTest : public ServerTest
{
protected:
    QString journalFile() const { return folder.filePath(QStringLiteral("journal.sqlite")); }

    JournalSettings settingsFromIni()
    {
        const QString ini = folder.filePath(QStringLiteral("journal.ini"));
        writeBytes(ini, cluster->journalSettingsText(press));
        return readJournalSettings(ini, QStringLiteral("host-name"));
    }

    // What the press's own journal still has to send, as another reader of its file sees it.
    QSet<QString> stillQueued() const
    {
        JournalDatabase reader(journalFile());
        if (!reader.openForReading())
            return {};
        const QList<QString> ids = reader.queuedForServer();
        return QSet<QString>(ids.begin(), ids.end());
    }

    bool arrived(int runs) { return QTest::qWaitFor([&] { return serverRuns() == runs; }, arrivalTimeoutMs); }
};

QStringList messagesOf(const QSignalSpy &spy)
{
    QStringList messages;
    for (const QList<QVariant> &arguments : spy)
        messages << arguments.first().toString();
    return messages;
}

// A socket file no server listens on, as a server killed outright leaves behind: a client
// is refused there instead of finding nothing.
void leaveDeadSocket(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(size_t(name.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, name.constData(), name.size());
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socket, 0);
    EXPECT_EQ(::bind(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0) << std::strerror(errno);
    ::close(socket);
}

// Delivers what the journal's thread has signalled so far.
void deliverSignals(Journal &journal)
{
    journal.waitUntilWritten();
    QCoreApplication::sendPostedEvents();
}

} // namespace

TEST_F(SharedJournalWriterTest, RecordsFinishedDuringAnOutageArriveOnceAfterItAndTheOutageIsToldOnce)
{
    const JournalSettings settings = settingsFromIni();
    ASSERT_TRUE(settings.problem.isEmpty()) << settings.problem.toStdString();
    Journal journal(journalFile(), settings, systemClock(), 100ms);
    QSignalSpy problems(&journal, &Journal::problem);
    QSignalSpy problemsEnded(&journal, &Journal::problemEnded);
    const RunRecord before = finishedRecord(press, zonedTime(12, 16, QTime(8, 0), 180));
    journal.save(before, {});
    ASSERT_TRUE(arrived(1));

    cluster->stop();
    // The press goes on meanwhile: a session written as it runs and then lost, and another
    // ended by the operator. Every finished record makes a try of its own.
    RunRecord lost = finishedRecord(press, zonedTime(12, 16, QTime(9, 0), 180));
    lost.end = SessionEnd::Open;
    journal.save(lost, {{lost.startedAt, 150, 0.0}});
    journal.save(lost, {{lost.startedAt.addSecs(10), 420, 250.5}});
    lost.end = SessionEnd::DeviceLost;
    journal.save(lost, {{lost.endedAt, 12480, 7398.4}});
    RunRecord ended = finishedRecord(press, zonedTime(12, 16, QTime(10, 0), 180));
    ended.end = SessionEnd::Open;
    journal.save(ended, {});
    ended.end = SessionEnd::Operator;
    journal.save(ended, {});
    deliverSignals(journal);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !problems.isEmpty(); }, arrivalTimeoutMs));
    EXPECT_EQ(messagesOf(problems).size(), 1) << messagesOf(problems).join(u'\n').toStdString();
    EXPECT_TRUE(messagesOf(problems).first().startsWith(QStringLiteral("Общий журнал: не подключиться к серверу ")))
        << messagesOf(problems).first().toStdString();
    EXPECT_EQ(stillQueued(), (QSet<QString>{lost.id, ended.id}));

    // The outage goes on, but the server's reason reads otherwise: still the one problem.
    const QString socket = cluster->socketFolder() + QStringLiteral("/.s.PGSQL.%1").arg(cluster->port());
    leaveDeadSocket(socket);
    const QDateTime day = zonedTime(12, 16, QTime(0, 0), 180);
    const QString refused = failureOf([&] { SharedJournal(server(), press).runsStartedBetween(day, day.addDays(1), true); });
    ASSERT_TRUE(refused.contains(QStringLiteral("Connection refused"))) << refused.toStdString();
    const RunRecord refusedMeanwhile = finishedRecord(press, zonedTime(12, 16, QTime(10, 30), 180));
    journal.save(refusedMeanwhile, {});
    deliverSignals(journal);
    EXPECT_EQ(messagesOf(problems).size(), 1) << messagesOf(problems).join(u'\n').toStdString();
    ASSERT_TRUE(QFile::remove(socket));

    cluster->start();
    ASSERT_TRUE(arrived(4));
    ASSERT_TRUE(QTest::qWaitFor([&] { return stillQueued().isEmpty(); }, arrivalTimeoutMs));
    for (const RunRecord &run : {before, lost, ended, refusedMeanwhile})
        EXPECT_EQ(serverCopies(QStringLiteral("dravo_runs"), QStringLiteral("id"), run.id), 1) << run.id.toStdString();
    EXPECT_EQ(serverCopies(QStringLiteral("dravo_samples"), QStringLiteral("run_id"), lost.id), 3);
    EXPECT_EQ(cluster->value(QStringLiteral("SELECT end_reason FROM dravo_runs WHERE id = '%1'").arg(lost.id)),
              QStringLiteral("device_lost"));
    deliverSignals(journal);
    EXPECT_EQ(messagesOf(problems).size(), 1) << messagesOf(problems).join(u'\n').toStdString();
    // The status line hears that the outage is over.
    EXPECT_EQ(messagesOf(problemsEnded), messagesOf(problems));

    // A later outage is news again.
    cluster->stop();
    const RunRecord later = finishedRecord(press, zonedTime(12, 16, QTime(11, 0), 180));
    journal.save(later, {});
    deliverSignals(journal);
    ASSERT_TRUE(QTest::qWaitFor([&] { return problems.size() == 2; }, arrivalTimeoutMs))
        << messagesOf(problems).join(u'\n').toStdString();
    cluster->start();
    ASSERT_TRUE(arrived(5));
}

TEST_F(SharedJournalWriterTest, RecordsLeftQueuedByAnEarlierRunAreSentWhenTheJournalStarts)
{
    const RunRecord first = finishedRecord(press, zonedTime(12, 15, QTime(21, 0), 180));
    const RunRecord second = finishedRecord(press, zonedTime(12, 15, QTime(23, 0), 180));
    {
        JournalDatabase earlier(journalFile());
        earlier.openForWriting();
        earlier.save(first, {{first.endedAt, 12480, 7398.4}});
        earlier.save(second, {});
    }

    Journal journal(journalFile(), settingsFromIni(), systemClock(), 100ms);
    QSignalSpy problems(&journal, &Journal::problem);
    ASSERT_TRUE(arrived(2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return stillQueued().isEmpty(); }, arrivalTimeoutMs));
    EXPECT_EQ(serverCopies(QStringLiteral("dravo_samples"), QStringLiteral("run_id"), first.id), 1);
    deliverSignals(journal);
    EXPECT_TRUE(problems.isEmpty()) << messagesOf(problems).join(u'\n').toStdString();
}

TEST_F(SharedJournalWriterTest, TablesLockedByAnotherSessionHoldBackSendingAloneAndAreToldOnce)
{
    Journal journal(journalFile(), settingsFromIni(), systemClock(), 100ms);
    QSignalSpy problems(&journal, &Journal::problem);
    const RunRecord before = finishedRecord(press, zonedTime(12, 16, QTime(8, 0), 180));
    journal.save(before, {});
    ASSERT_TRUE(arrived(1));

    auto maintenance = cluster->lockTables(QStringLiteral("dravo_runs, dravo_run_rows, dravo_samples"));
    const RunRecord waiting = finishedRecord(press, zonedTime(12, 16, QTime(9, 0), 180));
    journal.save(waiting, {});
    // The next session goes on being written while the finished one waits for the server.
    RunRecord next = finishedRecord(press, zonedTime(12, 16, QTime(10, 0), 180));
    next.end = SessionEnd::Open;
    for (int count = 100; count <= 300; count += 100) {
        next.countAtEnd = QString::number(count);
        fillNumbersFromTexts(next);
        journal.save(next, {});
        journal.waitUntilWritten();
        JournalDatabase reader(journalFile());
        ASSERT_TRUE(reader.openForReading());
        EXPECT_EQ(reader.record(next.id).countAtEnd, next.countAtEnd);
    }
    // A lock the server waits for longer than the press allows is a server not answering:
    // told once, however many tries meet it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !problems.isEmpty(); }, arrivalTimeoutMs));
    EXPECT_TRUE(messagesOf(problems).first().startsWith(QStringLiteral("Общий журнал: сервер не ответил вовремя")))
        << messagesOf(problems).first().toStdString();
    EXPECT_EQ(stillQueued(), (QSet<QString>{waiting.id, next.id})) << "the finished record and the open one wait";
    const RunRecord alsoWaiting = finishedRecord(press, zonedTime(12, 16, QTime(9, 30), 180));
    journal.save(alsoWaiting, {});
    // Tried again and again: the press meets the lock, gives up on it, meets it again.
    const auto pressWaitsForALock = [&] {
        return cluster->value(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE usename = '%1'"
                                             " AND wait_event_type = 'Lock'").arg(cluster->user()))
            != u'0';
    };
    for (const bool waits : {true, false, true})
        ASSERT_TRUE(QTest::qWaitFor([&] { return pressWaitsForALock() == waits; }, arrivalTimeoutMs));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(messagesOf(problems).size(), 1) << messagesOf(problems).join(u'\n').toStdString();

    maintenance.reset();
    ASSERT_TRUE(arrived(4));
    ASSERT_TRUE(QTest::qWaitFor([&] { return stillQueued().isEmpty(); }, arrivalTimeoutMs));
    for (const RunRecord &run : {before, waiting, alsoWaiting, next})
        EXPECT_EQ(serverCopies(QStringLiteral("dravo_runs"), QStringLiteral("id"), run.id), 1) << run.id.toStdString();
    EXPECT_EQ(cluster->rows(QStringLiteral("SELECT end_reason, count_end FROM dravo_runs WHERE id = '%1'").arg(next.id)),
              (QList<QStringList>{{QStringLiteral("open"), QStringLiteral("300")}}))
        << "the open session as it stands now";
}

} // namespace dravo
