#include "controls/Selector.h"
#include "controls/TextField.h"
#include "counting/CounterChannel.h"
#include "counting/LineSilence.h"
#include "operator/StatusLine.h"
#include "support/QtPrinters.h"
#include "run/RunModel.h"
#include "testkit/ProgramHarness.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <thread>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace dravo {

using namespace std::chrono_literals;

namespace {

constexpr int patience = 5000;  // ms a figure may take to arrive through the pseudo-terminal

// The figures a read touches, as the operator sees them.
struct Figures
{
    QString count;
    QString linearMetres;
    QString squareMetres;
    QString remaining;
    QString countedBundles;

    bool operator==(const Figures &) const = default;
};

void PrintTo(const Figures &f, std::ostream *os)
{
    *os << "{count " << f.count.toStdString() << ", metres " << f.linearMetres.toStdString() << " / "
        << f.squareMetres.toStdString() << ", remaining " << f.remaining.toStdString() << ", counted bundles "
        << f.countedBundles.toStdString() << '}';
}

Figures figuresOf(ProgramHarness &app)
{
    return {app.countField().text(), app.linearMetresField().text(), app.squareMetresField().text(), app.remainingField().text(), app.countedBundlesField().text()};
}

// The program counting on COM1, a pseudo-terminal standing in for the counter. The run is
// the default 10000 copies in bundles of 100. Every delivery of received bytes is counted.
class CountingFixture
{
public:
    explicit CountingFixture(const QString &format = QStringLiteral("126"),
                             std::chrono::milliseconds quietLineTime = MessageFramer::DefaultQuietTime,
                             std::chrono::milliseconds silentLineAfter = LineSilence::DefaultAfter)
    {
        device = &app.linkCom1ToDevice();
        MainWindowSetup setup = app.setup();
        setup.quietLineTime = quietLineTime;
        setup.silentLineAfter = silentLineAfter;
        setup.clock = [] { return QDateTime(QDate(2026, 12, 16), QTime(14, 32, 5)); };
        app.start(setup);
        Selector &formats = app.formatSelector();
        formats.choose(formats.items().indexOf(format));
        port = &app.port();
        status = &app.statusLine();
        // The reads of the line as they reach the window, counted as they are handed over.
        QObject::connect(port, &CounterChannel::read, port, [this] { ++deliveries; });
        app.clickMode();
    }

    bool counting() { return port->isOpen() && app.errorBoxes().isEmpty(); }

    // Figures no read would produce, so that a read which leaves one alone shows, and the
    // remaining copies not yet reckoned from the count, so that a read which only recomputes
    // them is seen to have been handled.
    void markFigures()
    {
        app.runModel().setCount(1);
        app.runModel().setMetres(77777, 77777);
    }

    Figures figures() { return figuresOf(app); }

    bool waitFor(const std::function<bool()> &condition) { return QTest::qWaitFor(condition, patience); }
    bool waitForStatus(const QString &message)
    {
        return waitFor([&] { return status->lastMessage() == message; });
    }

    ProgramHarness app;
    PseudoTerminal *device = nullptr;
    CounterChannel *port = nullptr;
    StatusLine *status = nullptr;
    int deliveries = 0;
};

struct ReadCase
{
    const char *format;
    QByteArray bytes;
    Figures expected;  // after markFigures(): count "1", metres "777,77"
};

void PrintTo(const ReadCase &c, std::ostream *os)
{
    *os << '"' << visibleBytes(c.bytes) << "\" with format " << c.format;
}

class DeviceRead : public testing::TestWithParam<ReadCase>
{
};

} // namespace

TEST_P(DeviceRead, UpdatesTheFigures)
{
    const ReadCase &c = GetParam();
    CountingFixture counter(QString::fromLatin1(c.format));
    ASSERT_TRUE(counter.counting()) << testing::PrintToString(counter.app.errorBoxes());
    counter.markFigures();

    counter.device->write(c.bytes);

    const bool arrived = counter.waitFor([&] { return counter.figures() == c.expected; });
    EXPECT_TRUE(arrived) << "expected " << testing::PrintToString(c.expected) << "\n  actual "
                         << testing::PrintToString(counter.figures());
    // Not even a drop says anything yet: whether the counter started again is for the next
    // reading to tell.
    EXPECT_EQ(counter.status->lastMessage(), QString());
    EXPECT_EQ(counter.app.errorBoxes(), QStringList());
}

// Run 10000, bundles of 100.
INSTANTIATE_TEST_SUITE_P(
    Counter, DeviceRead,
    testing::Values(
        // Length: metres from the count alone, square metres from the two-decimal linear text.
        ReadCase{"84", "ME1000\r", {"1", "387,36", "325,38", "9999", "0"}},
        ReadCase{"126", "ME1000\r", {"1", "387,36", "488,07", "9999", "0"}},
        ReadCase{"168", "ME1000\r", {"1", "387,36", "650,76", "9999", "0"}},
        ReadCase{"84", "ME1\r", {"1", "0,39", "0,33", "9999", "0"}},
        ReadCase{"84", "ME0\r", {"1", "0,00", "0,00", "9999", "0"}},
        ReadCase{"84", "ME-1\r", {"1", "-0,39", "-0,33", "9999", "0"}},
        // Copies: leading zeros and blanks, noise before the prefix, hexadecimal.
        ReadCase{"126", "EX007\r", {"7", "777,77", "777,77", "9993", "0"}},
        ReadCase{"126", "EX 42\r", {"42", "777,77", "777,77", "9958", "0"}},
        ReadCase{"126", "EX123\r\n", {"123", "777,77", "777,77", "9877", "1"}},
        ReadCase{"126", "??EX250\r", {"250", "777,77", "777,77", "9750", "2"}},
        ReadCase{"126", "EX$1F\r", {"31", "777,77", "777,77", "9969", "0"}},
        ReadCase{"126", "EX-5\r", {"-5", "777,77", "777,77", "10005", "-0"}},
        // Only a line end: nothing decoded, remaining and counted bundles rewritten.
        ReadCase{"126", "\r\n", {"1", "777,77", "777,77", "9999", "0"}},
        // No terminator: decoded once the line is quiet.
        ReadCase{"126", "EX12", {"12", "777,77", "777,77", "9988", "0"}},
        ReadCase{"126", "ME1000", {"1", "387,36", "488,07", "9999", "0"}},
        // Several messages in one read, each decoded.
        ReadCase{"126", "ME10\rEX5\r", {"5", "3,87", "4,88", "9995", "0"}},
        ReadCase{"126", "EX5\rME1000\r", {"5", "387,36", "488,07", "9995", "0"}},
        ReadCase{"126", "EX5\rEX6\rEX7\r", {"7", "777,77", "777,77", "9993", "0"}}),
    [](const testing::TestParamInfo<ReadCase> &info) { return "row" + std::to_string(info.index); });

TEST(Counting, MessageSplitOverTwoReadsIsJoined)
{
    // The second piece follows once this thread has seen the first: on a loaded machine that
    // may take longer than the usual quiet time.
    CountingFixture counter(QStringLiteral("126"), 1000ms);
    ASSERT_TRUE(counter.counting()) << testing::PrintToString(counter.app.errorBoxes());

    counter.device->write("E");
    ASSERT_TRUE(counter.waitFor([&] { return counter.deliveries == 1; }));
    counter.device->write("X12\r");

    EXPECT_TRUE(counter.waitFor([&] { return counter.app.countField().text() == "12"; }))
        << "count " << counter.app.countField().text().toStdString();
    EXPECT_EQ(counter.deliveries, 2);
    EXPECT_EQ(counter.status->lastMessage(), QString());
}

// Writes as the device would, from a thread of its own, while the window's thread is held up.
void writeFromDeviceThread(PseudoTerminal &device, const QByteArray &bytes)
{
#ifdef Q_OS_WIN
    device.write(bytes);
#else
    ASSERT_EQ(::write(device.masterDescriptor(), bytes.constData(), size_t(bytes.size())), bytes.size());
#endif
}

// A held-up window (a loaded machine, a long redraw, a print, a slow disk) changes nothing in
// what is counted: the line's own thread frames the bytes by when they came, and the window
// is handed every message, whole and in order, once it gets to them.
TEST(Counting, MessagesArrivingWhileTheWindowIsHeldUpEachCountWhole)
{
    // A quiet time well beyond the device's own pauses here, however loaded the machine.
    CountingFixture counter(QStringLiteral("126"), 200ms);
    ASSERT_TRUE(counter.counting()) << testing::PrintToString(counter.app.errorBoxes());
    QStringList shown;
    QObject::connect(&counter.app.countField(), &TextField::changed, [&] { shown << counter.app.countField().text(); });

    // The first half of a message has reached the window before it is held up.
    const int before = counter.deliveries;
    counter.device->write("EX21");
    ASSERT_TRUE(counter.waitFor([&] { return counter.deliveries > before; }));

    QStringList sent = {QStringLiteral("2110")};
    std::thread device([&] {
        std::this_thread::sleep_for(5ms);
        writeFromDeviceThread(*counter.device, "10\r");
        for (int copy = 2111; copy <= 2140; ++copy) {
            std::this_thread::sleep_for(2ms);
            writeFromDeviceThread(*counter.device, "EX" + QByteArray::number(copy) + "\r");
        }
    });
    for (int copy = 2111; copy <= 2140; ++copy)
        sent << QString::number(copy);
    // The window's thread held up far beyond the quiet time while the rest arrives.
    std::this_thread::sleep_for(600ms);
    device.join();

    EXPECT_TRUE(counter.waitFor([&] { return counter.app.countField().text() == "2140"; }))
        << "count " << counter.app.countField().text().toStdString();
    EXPECT_EQ(shown, sent);
    EXPECT_EQ(counter.status->lastMessage(), QString());
}

TEST(Counting, ByteByByteStreamAsOnA9600Line)
{
    // The bytes are written from this test's own thread, which a loaded machine may hold up
    // longer than the usual quiet time: the line would then be quiet in earnest.
    CountingFixture counter(QStringLiteral("84"), 1000ms);
    ASSERT_TRUE(counter.counting()) << testing::PrintToString(counter.app.errorBoxes());
    const QByteArray stream = "ME500\rEX100\rME1000\rEX123\r";

    counter.device->writePaced(stream, 1, std::chrono::milliseconds(1));

    const Figures expected{"123", "387,36", "325,38", "9877", "1"};
    EXPECT_TRUE(counter.waitFor([&] { return counter.figures() == expected; }))
        << testing::PrintToString(counter.figures());
#ifndef Q_OS_WIN
    // Windows reads until the line has been quiet for 10 ms: the stream may come in one piece there.
    EXPECT_GT(counter.deliveries, 1) << "the stream should have arrived in several reads";
#endif
    EXPECT_EQ(counter.status->lastMessage(), QString());
}

TEST(Counting, BadNumbersGoToTheStatusLineAndCountingGoesOn)
{
    struct Case
    {
        QByteArray bytes;
        const char *status;
        Figures expected;  // after markFigures(); the read's later messages still count
    };
    const Case cases[] = {
        {"EX42 \r", "'42 ' is not a valid integer value", {"1", "777,77", "777,77", "9999", "0"}},
        {"EX\r", "'' is not a valid integer value", {"1", "777,77", "777,77", "9999", "0"}},
        {"EX99999999999\r", "'99999999999' is not a valid integer value", {"1", "777,77", "777,77", "9999", "0"}},
        {"ME\r", "'' is not a valid integer value", {"1", "777,77", "777,77", "9999", "0"}},
        // Without its carriage return a message runs on into the next one.
        {"ME1000EX5\r", "'1000EX5' is not a valid integer value", {"1", "777,77", "777,77", "9999", "0"}},
        {"EX5ME1000\r", "'5ME1000' is not a valid integer value", {"1", "387,36", "488,07", "9999", "0"}},
        {"EXabc\rEX8\r", "'abc' is not a valid integer value", {"8", "777,77", "777,77", "9992", "0"}},
    };
    CountingFixture counter;
    ASSERT_TRUE(counter.counting()) << testing::PrintToString(counter.app.errorBoxes());
    for (const Case &c : cases) {
        SCOPED_TRACE(visibleBytes(c.bytes));
        counter.markFigures();
        // Each case starts clean, so its message is not taken for a repeat of the last one.
        counter.status->sessionStarted();
        counter.device->write(c.bytes);
        const QString status = QString::fromUtf8(c.status);
        EXPECT_TRUE(counter.waitFor([&] {
            return counter.status->lastMessage() == status && counter.figures() == c.expected;
        })) << "status " << counter.status->lastMessage().toStdString() << ", "
            << testing::PrintToString(counter.figures());
        // Shown with its time and a full stop, in the status line and never in an error box.
        EXPECT_EQ(counter.status->text(), "14:32:05 " + status + ".");
        EXPECT_EQ(counter.app.errorBoxes(), QStringList());
        EXPECT_TRUE(counter.port->isOpen());
    }
    EXPECT_TRUE(counter.app.sendUntilCount("EX77\r", "77"));
}

TEST(Counting, TheStatusLineCountsRepeatsOfOneError)
{
    CountingFixture counter;
    ASSERT_TRUE(counter.counting()) << testing::PrintToString(counter.app.errorBoxes());
    const QString bad = QStringLiteral("'?' is not a valid integer value");
    for (int sent = 1; sent <= 3; ++sent) {
        counter.device->write("EX?\r");
        EXPECT_TRUE(counter.waitFor([&] { return counter.status->repeats() == sent; }))
            << "after " << sent << " sent, repeats " << counter.status->repeats();
    }
    EXPECT_EQ(counter.status->text(), "14:32:05 " + bad + ".  (×3 подряд)");

    counter.device->write("ME!\r");
    EXPECT_TRUE(counter.waitForStatus(QStringLiteral("'!' is not a valid integer value")));
    EXPECT_EQ(counter.status->repeats(), 1);
    EXPECT_EQ(counter.status->text(), QStringLiteral("14:32:05 '!' is not a valid integer value."));
    EXPECT_EQ(counter.app.errorBoxes(), QStringList());
}

TEST(Counting, AQuantityThatIsNoNumberIsTheOperatorsInTheStatusLineWhenTheDeviceSetsOffTheCheck)
{
    ProgramHarness app;
    app.writeDataFile(QStringLiteral("arrow.ini"), "North\r\nSouth\r\n");
    PseudoTerminal &device = app.linkCom1ToDevice();
    app.start();
    // Row 1: a destination, and a quantity that is no number.
    app.destinationSelector(1).choose(0);
    app.quantityField(1).write(QStringLiteral("abc"));
    app.clickMode();
    ASSERT_EQ(app.errorBoxes(), QStringList());

    device.write("EX5\r");

    // The check fails inside the write of the count; the read goes on to remaining.
    EXPECT_TRUE(QTest::qWaitFor([&] { return app.remainingField().text() == "9995"; }, patience))
        << "remaining " << app.remainingField().text().toStdString();
    EXPECT_EQ(app.countField().text(), "5");
    EXPECT_EQ(app.statusLine().lastMessage(), QStringLiteral("Количество в строке 1: «abc» — не число; исправьте в режиме «Готов»"));
    EXPECT_EQ(app.errorBoxes(), QStringList());
}

// Line noise before a message, however long, never costs the message; the operator is told.
TEST(Counting, NoiseBeforeAMessageIsReportedAndTheMessageCounted)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
        const char *count;
    } cases[] = {
        // Counts that go up, so that no counter starting again is told in between.
        {"61 letters in the same write", QByteArray(61, 'A') + "EX70\r", "70"},
        {"200 letters", QByteArray(200, 'A') + "EX90\r", "90"},
        {"100,000 zero bytes", QByteArray(100'000, '\0') + "EX166\r", "166"},
    };
    CountingFixture counter;
    ASSERT_TRUE(counter.counting()) << testing::PrintToString(counter.app.errorBoxes());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        counter.status->sessionStarted();
        EXPECT_TRUE(counter.app.sendUntilCount(c.bytes, QString::fromLatin1(c.count)))
            << counter.app.countField().text().toStdString();
        EXPECT_TRUE(counter.waitForStatus(
            QStringLiteral("Слишком длинное сообщение счетчика: больше 64 байт без конца строки")))
            << counter.status->lastMessage().toStdString();
    }
    EXPECT_TRUE(counter.app.sendUntilCount("EX200\r", "200"));
    EXPECT_EQ(counter.app.errorBoxes(), QStringList());
}

TEST(Counting, ALostDeviceClosesThePortAndKeepsTheFigures)
{
    CountingFixture counter(QStringLiteral("84"));
    ASSERT_TRUE(counter.counting()) << testing::PrintToString(counter.app.errorBoxes());
    CounterChannel &port = *counter.port;
    StatusLine &status = *counter.status;
    ASSERT_TRUE(counter.app.sendUntilCount("ME1000\rEX123\r", "123"));
    const Figures before = counter.figures();

    counter.device->hangUp();

    EXPECT_TRUE(counter.waitFor([&] { return status.lastMessage().contains(QStringLiteral("потеряна")); }))
        << "status " << status.lastMessage().toStdString();
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(counter.figures(), before);
    EXPECT_EQ(counter.app.errorBoxes(), QStringList());

    // Nothing more comes from a vanished device.
    const int deliveriesAtLoss = counter.deliveries;
    for (int turn = 0; turn < 200; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(counter.deliveries, deliveriesAtLoss);
    EXPECT_EQ(status.repeats(), 1);

    // The mode button goes back to Ready as usual, with nothing to close.
    counter.app.clickMode();
    EXPECT_EQ(counter.app.modeButton().text(), QStringLiteral("   Готов    "));
    EXPECT_EQ(counter.app.errorBoxes(), QStringList());
    EXPECT_EQ(counter.figures(), before);

    // The device is back: the new session starts with a clean status line.
    counter.app.linkCom1ToDevice();
    counter.app.clickMode();
    ASSERT_TRUE(port.isOpen()) << testing::PrintToString(counter.app.errorBoxes());
    EXPECT_EQ(status.text(), QString());
    EXPECT_TRUE(counter.app.sendUntilCount("EX124\r", "124"));
}

// A counter switched off or a wrong port: the right end of the status line says how long
// nothing has come, and stops saying it once something does.
TEST(Counting, ASilentLineIsSaidAtTheRightEndOfTheStatusLine)
{
    CountingFixture counter(QStringLiteral("126"), MessageFramer::DefaultQuietTime, 300ms);
    ASSERT_TRUE(counter.counting()) << testing::PrintToString(counter.app.errorBoxes());
    const QRegularExpression silence(QStringLiteral("^нет данных 0:0\\d$"));
    EXPECT_TRUE(counter.waitFor([&] { return silence.match(counter.status->shownSpeed()).hasMatch(); }))
        << counter.status->shownSpeed().toStdString();

    ASSERT_TRUE(counter.app.sendUntilCount("EX5\r", "5"));
    EXPECT_FALSE(counter.status->shownSpeed().startsWith(QStringLiteral("нет данных")));
    EXPECT_EQ(counter.status->lastMessage(), QString()) << "no error: only the right end says it";
}

// A device unplugged and plugged in again: its port opens by itself and counting goes on
// from where it stood, said once in the status line.
TEST(Counting, ALostDeviceThatComesBackIsCountedOnWithoutTheOperator)
{
    CountingFixture counter;
    ASSERT_TRUE(counter.counting()) << testing::PrintToString(counter.app.errorBoxes());
    ASSERT_TRUE(counter.app.sendUntilCount("EX100\r", "100"));

    counter.device->hangUp();
    ASSERT_TRUE(counter.waitFor([&] { return counter.status->lastMessage().contains(QStringLiteral("потеряна")); }));
    EXPECT_FALSE(counter.port->isOpen());
    EXPECT_EQ(counter.app.modeButton().text(), QStringLiteral("    Счет    "));

    // The same port's device is there again.
    PseudoTerminal &back = counter.app.linkCom1ToDevice();
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.port->isOpen(); }, 2000)) << "not reopened within 2 s";
    EXPECT_TRUE(counter.status->lastMessage().contains(QStringLiteral("восстановлена"))) << counter.status->lastMessage().toStdString();
    back.write("EX101\r");
    EXPECT_TRUE(counter.waitFor([&] { return counter.app.countField().text() == "101"; }));
    EXPECT_EQ(counter.app.errorBoxes(), QStringList());
    EXPECT_EQ(counter.status->repeats(), 1);
}

} // namespace dravo
