/*
 * Runs the counter simulator as a child process and checks the bytes it sends, its pacing, its
 * hangups and its exit codes. SimulatorProcess starts the program and reads the line paths it
 * prints; SlaveLine opens such a path and collects what arrives until the hangup. A test therefore
 * takes a path first, opens it, reads the stream and only then asks for the exit code. Two
 * parameterized suites hold the plain cases as tables, one of streams and one of usage errors.
 */
#include "counting/MessageFramer.h"

#include <QProcess>
#include <QSocketNotifier>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace dravo {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The longest any one wait may take, in milliseconds. A passing test ends its waits earlier, so
// raising this slows only failures.
constexpr int waitMs = 10000;

// The simulator as a child process; stopped at the end of the test if still running.
class SimulatorProcess
{
public:
    explicit SimulatorProcess(const QStringList &arguments)
    {
        m_process.start(QStringLiteral(COUNTER_SIM_PATH), arguments);
        EXPECT_TRUE(m_process.waitForStarted()) << qPrintable(m_process.errorString());
    }

    ~SimulatorProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // The next line the simulator prints: the path of the line it has just opened.
    QByteArray nextPath()
    {
        // The wait runs the event loop and also ends when the process does, so a simulator that
        // fails at startup gives an empty path at once instead of after the full timeout.
        if (!QTest::qWaitFor([&] { return m_process.canReadLine() || m_process.state() == QProcess::NotRunning; },
                             waitMs))
            return {};
        return m_process.readLine().trimmed();
    }

    // Records its own test failures, so callers may ignore the result. A crash fails even if its
    // code happens to match, because the exit status is checked as well.
    bool finishedWith(int exitCode)
    {
        // waitForFinished() is false for a process whose end the event loop has already seen.
        const bool finished = m_process.state() == QProcess::NotRunning || m_process.waitForFinished(waitMs);
        EXPECT_TRUE(finished) << "the simulator is still running";
        EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit);
        // The streamed text is evaluated only when the codes differ. On a match, standard error
        // stays unread for a caller that wants to check it afterwards.
        EXPECT_EQ(m_process.exitCode(), exitCode) << m_process.readAllStandardError().constData();
        return finished && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == exitCode;
    }

    QProcess &process() { return m_process; }

private:
    QProcess m_process;
};

// The slave side, opened as the program would: raw, so carriage returns arrive unchanged.
class SlaveLine
{
public:
    // O_NOCTTY keeps the line from becoming the test's controlling terminal, and O_NONBLOCK makes
    // a read without data fail with EAGAIN instead of blocking. A failed open leaves a negative
    // descriptor, which the tests check through fd().
    explicit SlaveLine(const QByteArray &path) : m_fd(::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK))
    {
        termios settings = {};
        if (m_fd >= 0 && tcgetattr(m_fd, &settings) == 0) {
            // Without raw mode the terminal layer could turn each \r into \n and hold bytes back
            // until a line end.
            cfmakeraw(&settings);
            tcsetattr(m_fd, TCSANOW, &settings);
        }
    }
    ~SlaveLine()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor a second time.
    SlaveLine(const SlaveLine &) = delete;
    SlaveLine &operator=(const SlaveLine &) = delete;

    int fd() const { return m_fd; }

    // Everything sent until the simulator hangs up, in the pieces the reads returned.
    QList<QByteArray> readsUntilHangup()
    {
        QList<QByteArray> reads;
        const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
        while (Clock::now() < deadline) {
            pollfd state = {m_fd, POLLIN, 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            // The cast rounds down, so the added millisecond keeps the last wait from becoming a
            // busy loop: 0.4 ms left polls for 1 ms, not 0. A hangup also wakes poll(), and the
            // read below then tells it from data.
            if (::poll(&state, 1, int(left.count()) + 1) <= 0)
                continue;
            char buffer[256];
            const ssize_t count = ::read(m_fd, buffer, sizeof buffer);
            // Each successful read is kept as its own piece, so a test can see where messages were
            // split. EAGAIN only means to poll again; end of file or another error counts as the
            // hangup.
            if (count > 0)
                reads.append(QByteArray(buffer, count));
            else if (count == 0 || errno != EAGAIN)
                return reads;
        }
        ADD_FAILURE() << "the simulator did not hang up";
        return reads;
    }

    QByteArray readUntilHangup() { return readsUntilHangup().join(); }

private:
    int m_fd;
};

// The name becomes part of the test's name, where GoogleTest takes only letters, digits and
// underscores. The stream is the exact byte sequence expected up to the hangup.
struct StreamCase
{
    const char *name;
    QStringList arguments;
    QByteArray stream;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of a dump of the
// object's bytes.
void PrintTo(const StreamCase &streamCase, std::ostream *os) { *os << streamCase.name; }

// Ends in \r, so it is a line of its own and does not run into the message after it.
const QByteArray garbage = QByteArrayLiteral("#?~\x7f\xff\x01*%\r");

// ME carries units and EX copies. With 1.549 units a copy, copy 2 is at 3.098 and sends ME3, copy
// 3 at 4.647 sends ME4. With a start of 10 and 2.5 units, copy 11 is at 27.5 and sends ME27. The
// options count different things: --hangup-after 3 and --garbage-every 3 count messages, so they
// act after ME3, while --restart-after 2 counts copies and acts after EX2.
const StreamCase streamCases[] = {
    // About 1.549 units per copy for a newspaper, always rounded down.
    {"DefaultLengthPerCopy",
     {"--count", "5", "--burst"},
     "ME1\rEX1\rME3\rEX2\rME4\rEX3\rME6\rEX4\rME7\rEX5\r"},
    {"StartAndUnitsPerCopy",
     {"--count", "3", "--burst", "--start", "10", "--units-per-copy", "2.5"},
     "ME27\rEX11\rME30\rEX12\rME32\rEX13\r"},
    {"PacedLikeTheLine", {"--count", "2", "--speed", "360000"}, "ME1\rEX1\rME3\rEX2\r"},
    {"SplitMessagesStayWhole",
     {"--count", "3", "--burst", "--split-every", "2"},
     "ME1\rEX1\rME3\rEX2\rME4\rEX3\r"},
    {"GarbageLineAfterEveryThirdMessage",
     {"--count", "3", "--burst", "--garbage-every", "3"},
     "ME1\rEX1\rME3\r" + garbage + "EX2\rME4\rEX3\r" + garbage},
    {"HangupWithoutReopenEndsTheRun", {"--count", "5", "--burst", "--hangup-after", "3"}, "ME1\rEX1\rME3\r"},
    {"NoCopiesAsked", {"--count", "0", "--burst"}, ""},
    // A reset device: both counts start again from zero.
    {"RestartedCounterCountsFromZeroAgain",
     {"--count", "4", "--burst", "--restart-after", "2"},
     "ME1\rEX1\rME3\rEX2\rME1\rEX1\rME3\rEX2\r"},
};

class CounterSimulatorStreamTest : public ::testing::TestWithParam<StreamCase>
{
};

TEST_P(CounterSimulatorStreamTest, SendsExactlyTheMessages)
{
    SimulatorProcess simulator(GetParam().arguments);
    const QByteArray path = simulator.nextPath();
    ASSERT_FALSE(path.isEmpty()) << "no line path printed";
    SlaveLine slave(path);
    ASSERT_GE(slave.fd(), 0) << "cannot open " << path.constData();

    EXPECT_EQ(slave.readUntilHangup(), GetParam().stream);
    simulator.finishedWith(0);
}

INSTANTIATE_TEST_SUITE_P(Cases, CounterSimulatorStreamTest, ::testing::ValuesIn(streamCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CounterSimulatorTest, SplitMessagesArriveInPieces)
{
    // Splits each message, where the table's case splits every second one. Five copies make ten
    // messages, each a chance to catch a read that ends early.
    SimulatorProcess simulator({"--count", "5", "--burst", "--split-every", "1"});
    SlaveLine slave(simulator.nextPath());
    ASSERT_GE(slave.fd(), 0);

    const QList<QByteArray> reads = slave.readsUntilHangup();
    EXPECT_EQ(reads.join(), "ME1\rEX1\rME3\rEX2\rME4\rEX3\rME6\rEX4\rME7\rEX5\r");
    // Every message pauses in its middle; a reader held up now and then may still see
    // some of them whole, but not all ten.
    const bool someReadEndsInsideAMessage
        = std::any_of(reads.cbegin(), reads.cend(), [](const QByteArray &read) { return !read.endsWith('\r'); });
    EXPECT_TRUE(someReadEndsInsideAMessage) << "reads: " << reads.join('|').toPercentEncoding("|").constData();
    simulator.finishedWith(0);
}

TEST(CounterSimulatorTest, UnterminatedMessagesAreFramedByTheQuietGap)
{
    // With no \r to end a message, only the pause between messages separates them.
    SimulatorProcess simulator({"--count", "2", "--burst", "--no-terminator"});
    SlaveLine slave(simulator.nextPath());
    ASSERT_GE(slave.fd(), 0);

    // The receiver's own framer, with its real quiet time, must see every message apart.
    MessageFramer framer;
    QList<QByteArray> messages;
    QTimer quietCheck;
    QObject::connect(&quietCheck, &QTimer::timeout, [&] {
        if (const auto message = framer.releaseIfQuiet(MessageFramer::Clock::now()))
            messages.append(*message);
    });
    // The timer and the notifier both need an event loop, which runs only inside the qWaitFor()
    // below. The timer is what can release the last EX2, since no byte follows it.
    quietCheck.start(5);
    bool hungUp = false;
    QSocketNotifier notifier(slave.fd(), QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t count = ::read(slave.fd(), buffer, sizeof buffer);
        if (count > 0) {
            messages.append(framer.feed(QByteArrayView(buffer, count), MessageFramer::Clock::now()).messages);
        } else if (count == 0 || errno != EAGAIN) {
            hungUp = true;
            // A hung-up line stays readable, so an enabled notifier would keep firing for nothing.
            notifier.setEnabled(false);
        }
    });

    const QList<QByteArray> expected = {"ME1", "EX1", "ME3", "EX2"};
    // The hangup may be seen before the quiet gap has released the last message, so both are
    // awaited. Comparing with >= leaves a surplus message to the equality check, which prints the
    // list.
    EXPECT_TRUE(QTest::qWaitFor([&] { return hungUp && messages.size() >= expected.size(); }, waitMs));
    EXPECT_EQ(messages, expected);
    simulator.finishedWith(0);
}

TEST(CounterSimulatorTest, ReopensANewLineAfterEachHangup)
{
    SimulatorProcess simulator({"--count", "3", "--burst", "--hangup-after", "2", "--reopen"});
    // Three copies are six messages, and a hangup after every two gives three lines. Each
    // SlaveLine closes at the end of its round, before the next path is read.
    for (const QByteArray &expected : {QByteArray("ME1\rEX1\r"), QByteArray("ME3\rEX2\r"), QByteArray("ME4\rEX3\r")}) {
        const QByteArray path = simulator.nextPath();
        ASSERT_FALSE(path.isEmpty()) << "no new line path printed before " << expected.constData();
        SlaveLine slave(path);
        ASSERT_GE(slave.fd(), 0) << "cannot open " << path.constData();
        EXPECT_EQ(slave.readUntilHangup(), expected);
    }
    simulator.finishedWith(0);
    // The three paths were consumed above, so text left here would be a fourth line. Six messages
    // divide evenly by two, which is the case where an empty extra line could be opened.
    EXPECT_TRUE(simulator.process().readAllStandardOutput().isEmpty()) << "a line opened with nothing to send";
}

TEST(CounterSimulatorTest, HoldsTheLineAfterTheLastCopyUntilStopped)
{
    SimulatorProcess simulator({"--count", "2", "--burst", "--hold"});
    SlaveLine slave(simulator.nextPath());
    ASSERT_GE(slave.fd(), 0);
    QByteArray received;
    // The line is held, so waiting for a hangup would run into the timeout; the last expected
    // message ends the loop instead.
    while (!received.endsWith("EX2\r")) {
        pollfd state = {slave.fd(), POLLIN, 0};
        ASSERT_EQ(::poll(&state, 1, waitMs), 1) << "stopped after " << received.constData();
        char buffer[64];
        const ssize_t count = ::read(slave.fd(), buffer, sizeof buffer);
        ASSERT_GT(count, 0) << "hung up after " << received.constData();
        received.append(buffer, count);
    }
    EXPECT_EQ(received, QByteArray("ME1\rEX1\rME3\rEX2\r"));
    // The counter has stopped counting but keeps its line.
    pollfd state = {slave.fd(), POLLIN, 0};
    // Both new data and a hangup would make poll() return 1, so 0 after 300 ms rules out either.
    EXPECT_EQ(::poll(&state, 1, 300), 0) << "the line was hung up or sent more";
    simulator.process().terminate();
    // Exit code 0 with a normal exit means the simulator handled the termination request itself; a
    // process killed by the signal would count as a crash.
    simulator.finishedWith(0);
}

// The rate asked for paces the copies: 36,000 an hour is ten a second.
TEST(CounterSimulatorTest, SpeedPacesTheCopies)
{
    SimulatorProcess simulator({"--count", "4", "--speed", "36000"});
    SlaveLine slave(simulator.nextPath());
    ASSERT_GE(slave.fd(), 0);
    const auto begin = Clock::now();
    EXPECT_EQ(slave.readUntilHangup(), QByteArray("ME1\rEX1\rME3\rEX2\rME4\rEX3\rME6\rEX4\r"));
    // Four copies at ten a second: the last one comes no sooner than 0.3 s after the first.
    EXPECT_GE(Clock::now() - begin, std::chrono::milliseconds(290));
    simulator.finishedWith(0);
}

TEST(CounterSimulatorTest, StopsCleanlyOnTerminate)
{
    // No --count is given, and the process is stopped while copies are still due. Waiting for the
    // first bytes makes sure that it is already sending when terminated.
    SimulatorProcess simulator({"--speed", "360000"});
    SlaveLine slave(simulator.nextPath());
    ASSERT_GE(slave.fd(), 0);
    pollfd state = {slave.fd(), POLLIN, 0};
    ASSERT_EQ(::poll(&state, 1, waitMs), 1) << "nothing sent";

    simulator.process().terminate();
    simulator.finishedWith(0);
}

struct UsageCase
{
    const char *name;
    QStringList arguments;
    int exitCode;
    const char *error;
};

void PrintTo(const UsageCase &usageCase, std::ostream *os) { *os << usageCase.name; }

// Code 2 marks arguments that are wrong in themselves, code 1 a device that cannot be opened or
// set up.
const UsageCase usageCases[] = {
    {"ZeroSpeed", {"--speed", "0"}, 2, "--speed needs a whole number of at least 1, not \"0\""},
    {"TextForCount", {"--count", "many"}, 2, "--count needs a whole number of at least 0, not \"many\""},
    {"NegativeUnits", {"--units-per-copy", "-1"}, 2, "--units-per-copy needs a positive number, not \"-1\""},
    {"ReopenWithoutHangup", {"--reopen"}, 2, "--reopen needs --hangup-after"},
    {"MissingDevice", {"--device", "/nonexistent/ttyS0"}, 1, "cannot open /nonexistent/ttyS0: No such file or directory"},
    {"DeviceThatIsNoSerialLine", {"--device", "/dev/null"}, 1, "cannot set 9600 8N1 raw on /dev/null"},
};

class CounterSimulatorUsageTest : public ::testing::TestWithParam<UsageCase>
{
};

TEST_P(CounterSimulatorUsageTest, FailsWithAClearMessage)
{
    SimulatorProcess simulator(GetParam().arguments);
    simulator.finishedWith(GetParam().exitCode);
    // Must follow finishedWith(), since the text is complete only once the process has ended.
    const QByteArray error = simulator.process().readAllStandardError();
    EXPECT_TRUE(error.contains(GetParam().error)) << error.constData();
}

INSTANTIATE_TEST_SUITE_P(Cases, CounterSimulatorUsageTest, ::testing::ValuesIn(usageCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

} // namespace dravo
