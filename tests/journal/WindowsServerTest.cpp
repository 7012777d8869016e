// The Windows program's shared journal against a real PostgreSQL server over TLS.
#include "journal/JournalDatabase.h"
#include "journal/LinuxSideServer.h"
#include "journal/SampleRecords.h"
#include "journal/SharedJournal.h"
#include "support/QtPrinters.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace dravo {

namespace {

// Each test saves finished runs into a local journal, whose queue sendQueued then empties into a
// real server. The checks look at both ends: what is still queued locally, and how many rows the
// server holds under the run's id. Together they cover a repeated send, a server stopped and
// started again, and certificates that verification refuses.
const QString press = QStringLiteral("Ротация 1");

class WindowsServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping returns from SetUp with journal still null; the test's body is then not run, so
        // it never dereferences it.
        if (!testServer.available())
            GTEST_SKIP() << LinuxSideServer::whyUnavailable();
        journal = std::make_unique<JournalDatabase>(localFolder.filePath(QStringLiteral("journal.sqlite")));
        journal->openForWriting();
    }

    // The defaults are the pair that verifies; a test passes another host or root certificate to
    // have the connection refused.
    ServerSettings server(const QString &host = QStringLiteral("localhost"),
                          const QString &rootCertificate = QStringLiteral("ca.crt")) const
    {
        return testServer.settings(host, rootCertificate);
    }

    // A failed query gives -1, which no expected count equals, so it cannot pass for an empty
    // table's 0.
    static int count(SharedJournal &shared, const QString &sql, const QString &runId)
    {
        QSqlQuery query(shared.connection());
        query.prepare(sql);
        query.addBindValue(runId);
        if (!query.exec() || !query.next())
            return -1;
        return query.value(0).toInt();
    }
    // Exact counts catch both loss and doubling. The 10 rows are the same for every run because
    // all come from finishedRecord; only the samples differ by test.
    static void expectOnceOnTheServer(SharedJournal &shared, const RunRecord &run, int samples)
    {
        EXPECT_EQ(count(shared, QStringLiteral("SELECT count(*) FROM dravo_runs WHERE id = ?"), run.id), 1);
        EXPECT_EQ(count(shared, QStringLiteral("SELECT count(*) FROM dravo_run_rows WHERE run_id = ?"), run.id), 10);
        EXPECT_EQ(count(shared, QStringLiteral("SELECT count(*) FROM dravo_samples WHERE run_id = ?"), run.id), samples);
    }

    LinuxSideServer testServer;
    // Declared before journal: members are destroyed in reverse order, so the database is gone
    // before its folder is removed.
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
    // A new object carries over nothing the first one remembered, as after a restart of the
    // program.
    SharedJournal afterRestart(server(), press);
    EXPECT_EQ(afterRestart.sendQueued(*journal), 1);
    EXPECT_TRUE(journal->queuedForServer().isEmpty());
    // Still 2 samples although the second save passed none: the repeat neither doubled nor removed
    // those already there.
    expectOnceOnTheServer(afterRestart, run, 2);
    QSqlQuery tls(afterRestart.connection());
    // pg_backend_pid() narrows the view to this connection, so another client's session cannot
    // answer for it.
    ASSERT_TRUE(tls.exec(QStringLiteral("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()")) && tls.next());
    EXPECT_TRUE(tls.value(0).toBool()) << "the connection is encrypted";
}

TEST_F(WindowsServerTest, RecordsWaitInTheOutboxWhileTheServerIsDownAndArriveOnceAfterwards)
{
    SharedJournal shared(server(), press);
    const RunRecord before = finishedRecord(press, zonedTime(12, 16, QTime(8, 0), 180));
    journal->save(before, {});
    // Empties the queue, so the 2 counted later are morning and noon alone.
    ASSERT_EQ(shared.sendQueued(*journal), 1);

    ASSERT_TRUE(testServer.ask(QStringLiteral("stop"), QStringLiteral("stopped")));
    const RunRecord morning = finishedRecord(press, zonedTime(12, 16, QTime(9, 0), 180));
    const RunRecord noon = finishedRecord(press, zonedTime(12, 16, QTime(12, 0), 180));
    journal->save(morning, {{morning.startedAt, 150, 0.0}});
    journal->save(noon, {});
    const QString message = failureOf([&] { shared.sendQueued(*journal); });
    // Compared only up to the open bracket; the reason after it may vary.
    EXPECT_TRUE(message.startsWith(QStringLiteral("Общий журнал: не подключиться к серверу localhost (")))
        << message.toStdString();
    EXPECT_EQ(journal->queuedForServer().size(), 2);

    ASSERT_TRUE(testServer.ask(QStringLiteral("start"), QStringLiteral("started")));
    EXPECT_EQ(shared.sendQueued(*journal), 2);
    EXPECT_TRUE(journal->queuedForServer().isEmpty());
    // The run sent before the stop is checked too: sending again after the outage must not repeat
    // it.
    expectOnceOnTheServer(shared, before, 0);
    expectOnceOnTheServer(shared, morning, 1);
    expectOnceOnTheServer(shared, noon, 0);
}

// verify-full: a server is trusted only with a certificate from the named CA, made for the
// name the press calls it by.
struct UntrustedServerCase
{
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char *name;
    const char *host;
    const char *rootCertificate;
    const char *told;
};

// Each case breaks one condition and keeps the other: the right CA with a wrong name, then the
// right name with a wrong CA.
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

    // The same record goes through with the default settings, so the refusal came from the host or
    // certificate alone.
    SharedJournal trusted(server(), press);
    EXPECT_EQ(trusted.sendQueued(*journal), 1);
    expectOnceOnTheServer(trusted, run, 0);
}

// The second case, for example, ends in
// IsRefusedWithTheReasonAndTheRecordWaits/CertificateFromAnotherCa.
INSTANTIATE_TEST_SUITE_P(VerifyFull, UntrustedServerTest, ::testing::ValuesIn(untrustedServers),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace dravo
