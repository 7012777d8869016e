#include "journal/JournalDatabase.h"
#include "journal/JournalSettings.h"
#include "journal/SampleRecords.h"
#include "journal/SharedJournal.h"
#include "support/QtPrinters.h"
#include "support/ScratchFiles.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>

// The Windows program's shared journal against a real PostgreSQL server over TLS: the server
// runs on the Linux side (scripts/windows/test-server.sh, started by the Wine test run), which
// says in the folder DRAVO_TEST_SERVER names where it listens and stops and starts it on request.

namespace {

const QString press = QStringLiteral("Ротация 1");

class WindowsServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (serverFolder.path().isEmpty() || !serverFolder.exists(QStringLiteral("port")))
            GTEST_SKIP() << "no test server: run the Windows tests through scripts/windows/wine-test.sh";
        journal = std::make_unique<JournalDatabase>(localFolder.filePath(QStringLiteral("journal.sqlite")));
        journal->openForWriting();
    }

    // As a press's journal.ini names the server: by the name its certificate is made for.
    ServerSettings server(const QString &host = QStringLiteral("localhost"),
                          const QString &rootCertificate = QStringLiteral("ca.crt")) const
    {
        ServerSettings settings;
        settings.host = host;
        settings.port = QString::fromLatin1(readBytes(serverFolder.filePath(QStringLiteral("port")))).trimmed().toInt();
        settings.database = QStringLiteral("dravo_journal");
        settings.user = QStringLiteral("dravo_press");
        settings.passwordFile = serverFolder.filePath(QStringLiteral("password"));
        settings.sslMode = QStringLiteral("verify-full");
        settings.sslRootCert = QDir::toNativeSeparators(serverFolder.filePath(rootCertificate));
        return settings;
    }

    // Stops or starts the server, and waits until it has.
    void askServer(const QString &request, const QString &answer)
    {
        static int asked = 0;
        const QString id = QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(++asked);
        writeBytes(serverFolder.filePath(request + u'-' + id), {});
        const QString done = serverFolder.filePath(answer + u'-' + id);
        QDeadlineTimer deadline(30000);
        while (!QFile::exists(done) && !deadline.hasExpired())
            QThread::msleep(20);
        ASSERT_TRUE(QFile::remove(done)) << "the test server did not answer " << request.toStdString();
    }

    static int count(SharedJournal &shared, const QString &sql, const QString &runId)
    {
        QSqlQuery query(shared.connection());
        query.prepare(sql);
        query.addBindValue(runId);
        if (!query.exec() || !query.next())
            return -1;
        return query.value(0).toInt();
    }
    static void expectOnceOnTheServer(SharedJournal &shared, const RunRecord &run, int samples)
    {
        EXPECT_EQ(count(shared, QStringLiteral("SELECT count(*) FROM dravo_runs WHERE id = ?"), run.id), 1);
        EXPECT_EQ(count(shared, QStringLiteral("SELECT count(*) FROM dravo_run_rows WHERE run_id = ?"), run.id), 10);
        EXPECT_EQ(count(shared, QStringLiteral("SELECT count(*) FROM dravo_samples WHERE run_id = ?"), run.id), samples);
    }

    QDir serverFolder{qEnvironmentVariable("DRAVO_TEST_SERVER")};
    QTemporaryDir localFolder;
    std::unique_ptr<JournalDatabase> journal;
};

} // namespace

TEST_F(WindowsServerTest, ARecordArrivesOnceOverTlsEvenWhenSentAgain)
{
    const RunRecord run = finishedRecord(press, zonedTime(12, 16, QTime(8, 0), 180));
    journal->save(run, {{run.startedAt, 150, 0.0}, {run.endedAt, 12480, 7398.4}});
    SharedJournal shared(server(), press);
    ASSERT_EQ(shared.sendQueued(*journal), 1);

    // The server committed, but the press never learnt it: sent again from its queue.
    journal->save(run, {});
    SharedJournal afterRestart(server(), press);
    EXPECT_EQ(afterRestart.sendQueued(*journal), 1);
    EXPECT_TRUE(journal->queuedForServer().isEmpty());
    expectOnceOnTheServer(afterRestart, run, 2);
    QSqlQuery tls(afterRestart.connection());
    ASSERT_TRUE(tls.exec(QStringLiteral("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()")) && tls.next());
    EXPECT_TRUE(tls.value(0).toBool()) << "the connection is encrypted";
}

TEST_F(WindowsServerTest, RecordsWaitInTheOutboxWhileTheServerIsDownAndArriveOnceAfterwards)
{
    SharedJournal shared(server(), press);
    const RunRecord before = finishedRecord(press, zonedTime(12, 16, QTime(8, 0), 180));
    journal->save(before, {});
    ASSERT_EQ(shared.sendQueued(*journal), 1);

    askServer(QStringLiteral("stop"), QStringLiteral("stopped"));
    const RunRecord morning = finishedRecord(press, zonedTime(12, 16, QTime(9, 0), 180));
    const RunRecord noon = finishedRecord(press, zonedTime(12, 16, QTime(12, 0), 180));
    journal->save(morning, {{morning.startedAt, 150, 0.0}});
    journal->save(noon, {});
    const QString message = failureOf([&] { shared.sendQueued(*journal); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("Общий журнал: не подключиться к серверу localhost (")))
        << message.toStdString();
    EXPECT_EQ(journal->queuedForServer().size(), 2);

    askServer(QStringLiteral("start"), QStringLiteral("started"));
    EXPECT_EQ(shared.sendQueued(*journal), 2);
    EXPECT_TRUE(journal->queuedForServer().isEmpty());
    expectOnceOnTheServer(shared, before, 0);
    expectOnceOnTheServer(shared, morning, 1);
    expectOnceOnTheServer(shared, noon, 0);
}

// verify-full: a server is trusted only with a certificate from the named CA, made for the
// name the press calls it by.
struct UntrustedServerCase
{
    const char *name;
    const char *host;
    const char *rootCertificate;
    const char *told;
};

const UntrustedServerCase untrustedServers[] = {
    {"CertificateForAnotherName", "127.0.0.1", "ca.crt", "does not match host name \"127.0.0.1\""},
    {"CertificateFromAnotherCa", "localhost", "other-ca.crt", "certificate verify failed"},
};

class UntrustedServerTest : public WindowsServerTest, public ::testing::WithParamInterface<UntrustedServerCase>
{
};

TEST_P(UntrustedServerTest, IsRefusedWithTheReasonAndTheRecordWaits)
{
    const UntrustedServerCase &given = GetParam();
    const RunRecord run = finishedRecord(press, zonedTime(12, 16, QTime(8, 0), 180));
    journal->save(run, {});
    SharedJournal shared(server(QString::fromLatin1(given.host), QString::fromLatin1(given.rootCertificate)), press);

    const QString message = failureOf([&] { shared.sendQueued(*journal); });
    EXPECT_TRUE(message.contains(QString::fromLatin1(given.told))) << message.toStdString();
    EXPECT_EQ(journal->queuedForServer(), QList<QString>{run.id});

    SharedJournal trusted(server(), press);
    EXPECT_EQ(trusted.sendQueued(*journal), 1);
    expectOnceOnTheServer(trusted, run, 0);
}

INSTANTIATE_TEST_SUITE_P(VerifyFull, UntrustedServerTest, ::testing::ValuesIn(untrustedServers),
                         [](const auto &info) { return std::string(info.param.name); });
