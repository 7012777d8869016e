// The sender's tries after a failure: the press writes every few seconds, and a server that
// refuses a record, or cannot be reached, is not asked again at each of those writes.
#include "journal/JournalSender.h"
#include "journal/ServerFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace dravo {

using namespace std::chrono_literals;

namespace {

constexpr auto firstRetryWait = 100ms;
const QString retryingPress = QStringLiteral("Ротация 1");

// A socket where a server should be that takes each connection and closes it at once,
// counting them: every try of the sender is one.
class ClosingSocket
{
public:
    explicit ClosingSocket(const QString &path)
    {
        const QByteArray name = QFile::encodeName(path);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        m_socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::bind(m_socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
            || ::listen(m_socket, 16) != 0)
            throw std::runtime_error(std::strerror(errno));
        m_accepting = std::thread([this] {
            for (int client; (client = ::accept(m_socket, nullptr, nullptr)) >= 0;) {
                ++m_connections;
                ::close(client);
            }
        });
    }
    ~ClosingSocket()
    {
        ::shutdown(m_socket, SHUT_RDWR);
        ::close(m_socket);
        m_accepting.join();
    }
    int connections() const { return m_connections; }

private:
    int m_socket = -1;
    std::atomic<int> m_connections{0};
    std::thread m_accepting;
};

class SenderRetryTest : public ServerTest
{
protected:
    QString journalFile() const { return folder.filePath(QStringLiteral("journal.sqlite")); }

    // The press writing every 20 ms for a while, each write waking the sender.
    void wakeWhileCounting(JournalSender &sender, std::chrono::milliseconds during)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < during.count()) {
            sender.sendQueued();
            QTest::qWait(20);
        }
    }
};

} // namespace

TEST_F(SenderRetryTest, ARefusedRecordIsTriedAgainAtRetriesThatWaitLongerEachTimeWhileOthersGoAtOnce)
{
    // The server refuses one record for good; a sequence, which no refusal takes back, counts
    // how often it was offered.
    SharedJournal(server(), retryingPress).connection();
    cluster->rows(QStringLiteral("CREATE SEQUENCE tries"));
    cluster->rows(QStringLiteral("CREATE FUNCTION count_try() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER AS"
                                 " $$ BEGIN PERFORM nextval('tries'); RETURN NEW; END $$"));
    cluster->rows(QStringLiteral("CREATE TRIGGER count_try BEFORE INSERT ON dravo_runs FOR EACH ROW"
                                 " WHEN (NEW.job_name = 'отказ') EXECUTE FUNCTION count_try()"));
    cluster->rows(QStringLiteral("ALTER TABLE dravo_runs ADD CONSTRAINT refused CHECK (job_name <> 'отказ')"));
    const auto tries = [&] {
        return cluster->value(QStringLiteral("SELECT CASE WHEN is_called THEN last_value ELSE 0 END FROM tries")).toInt();
    };

    RunRecord refused = finishedRecord(retryingPress, zonedTime(12, 16, QTime(8, 0), 180));
    refused.jobName = QStringLiteral("отказ");
    localJournal()->save(refused, {});
    JournalSender sender(journalFile(), server(), retryingPress, firstRetryWait);
    QSignalSpy told(&sender, &JournalSender::problem);
    sender.sendQueued();
    EXPECT_EQ(tries(), 1);

    // Another record finished meanwhile goes at the next write, not at the next retry.
    wakeWhileCounting(sender, 50ms);
    const RunRecord good = finishedRecord(retryingPress, zonedTime(12, 16, QTime(9, 0), 180));
    localJournal()->save(good, {});
    sender.sendQueued();
    EXPECT_EQ(serverCopies(QStringLiteral("dravo_runs"), QStringLiteral("id"), good.id), 1);

    // Tried at 0.1, 0.3, 0.7 and 1.5 s after the first refusal: four more, not one a write.
    wakeWhileCounting(sender, 1700ms);
    EXPECT_GE(tries(), 4);
    EXPECT_LE(tries(), 7);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.first().first().toString().contains(QStringLiteral("refused"))) << told.first().first().toString().toStdString();
    EXPECT_EQ(serverCopies(QStringLiteral("dravo_runs"), QStringLiteral("id"), refused.id), 0);

    // Once the server takes it, it arrives at the next retry.
    cluster->rows(QStringLiteral("ALTER TABLE dravo_runs DROP CONSTRAINT refused"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return serverCopies(QStringLiteral("dravo_runs"), QStringLiteral("id"), refused.id) == 1; }, 5000));
}

TEST_F(SenderRetryTest, AServerOutOfReachIsTriedAtRetriesThatWaitLongerEachTimeNotAtEveryWrite)
{
    ServerSettings away = server();
    away.host = folder.filePath(QStringLiteral("away"));
    ASSERT_TRUE(QDir().mkpath(away.host));
    ClosingSocket socket(away.host + QStringLiteral("/.s.PGSQL.%1").arg(away.port));
    localJournal()->save(finishedRecord(retryingPress, zonedTime(12, 16, QTime(8, 0), 180)), {});
    JournalSender sender(journalFile(), away, retryingPress, firstRetryWait);
    QSignalSpy told(&sender, &JournalSender::problem);

    wakeWhileCounting(sender, 1600ms);
    // At 0, 0.1, 0.3, 0.7 and 1.5 s.
    EXPECT_GE(socket.connections(), 3);
    EXPECT_LE(socket.connections(), 6);
    EXPECT_EQ(told.size(), 1);
}

} // namespace dravo
