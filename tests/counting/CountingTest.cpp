/*
 * Runs the whole main window against a pseudo-terminal and checks what bytes from the counter do
 * to the figures on screen, to the status line and to the port. The fixture links the device,
 * starts the program and presses the mode button to open the port; a test then writes bytes and
 * waits, with the event loop running, for the fields to change. Expected figures are compared as a
 * set, and most tests first fill the fields with marks that no read would leave. Other tests cover
 * split and overlong messages, bad numbers, and a device that is lost and comes back.
 */
#include "controls/TBitBtn.h"
#include "controls/TComboBox.h"
#include "controls/TEdit.h"
#include "port/TBComPort.h"
#include "support/MainWindowFixture.h"
#include "support/QtPrinters.h"
#include "ui/StatusLine.h"

#include <QCoreApplication>
#include <QSerialPort>
#include <QTest>
#include <gtest/gtest.h>

#include <ostream>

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

    // Compares the texts as shown, so "0" and "-0" are different figures.
    bool operator==(const Figures &) const = default;
};

void PrintTo(const Figures &f, std::ostream *os)
{
    *os << "{count " << f.count.toStdString() << ", metres " << f.linearMetres.toStdString() << " / "
        << f.squareMetres.toStdString() << ", remaining " << f.remaining.toStdString() << ", counted bundles "
        << f.countedBundles.toStdString() << '}';
}

// The values fill the struct by position, so their order has to follow its fields and not the
// numbers in the edit names.
Figures figuresOf(TForm1 &form)
{
    return {form.Edit2->Text(), form.Edit3->Text(), form.Edit7->Text(), form.Edit10->Text(), form.Edit6->Text()};
}

// The program counting on COM1, a pseudo-terminal standing in for the counter. The run is
// the default 10000 copies in bundles of 100. Every delivery of received bytes is counted.
class CountingFixture
{
public:
    // Leaves the program counting, or with an error collected in app. A constructor cannot use
    // ASSERT, so each test checks counting() first.
    explicit CountingFixture(const QString &format = QStringLiteral("126"))
    {
        // The device has to stand behind COM1 before the mode button opens the port.
        device = &app.linkCom1ToDevice();
        form = &app.start();
        // Chosen by its text; a format that is not in the list would give -1 and leave nothing
        // selected.
        form->ComboBox2->SetItemIndex(form->ComboBox2->Items().indexOf(format));
        // The form's own handler is kept and called from the wrapper, so the reads are handled as
        // usual. The wrapper goes in before the port is opened, so that the first delivery is
        // counted too.
        const auto handler = form->BComPort1->OnRxChar;
        form->BComPort1->OnRxChar = [this, handler](TBComPort *sender, int count) {
            ++deliveries;
            handler(sender, count);
        };
        app.clickMode();
    }

    bool counting() { return form->BComPort1->Connected() && app.errors().isEmpty(); }

    // Texts no read would produce, so that a read which leaves a field alone shows, and
    // one that only rewrites remaining and counted bundles is seen to have been handled.
    void markFigures()
    {
        // Has to be a number, because remaining is worked out from this field. A read that brings
        // no copies gives 10000 less 1, the 9999 seen in many expected rows.
        form->Edit2->SetText(QStringLiteral("1"));
        form->Edit3->SetText(QStringLiteral("old"));
        form->Edit7->SetText(QStringLiteral("old"));
        // Differs from what any expected row holds, so that a rewritten field can be told from one
        // left alone.
        form->Edit10->SetText(QStringLiteral("77777"));
        form->Edit6->SetText(QStringLiteral("77"));
    }

    // Keeps the event loop turning while it waits, which the port needs to deliver its bytes.
    // Returns as soon as the condition holds and gives false after the patience runs out.
    bool waitFor(const std::function<bool()> &condition) { return QTest::qWaitFor(condition, patience); }
    bool waitForStatus(const QString &message)
    {
        return waitFor([&] { return form->Status->lastMessage() == message; });
    }

    // Owns the program and the device; the two pointers below lead into it and are good as long as
    // the fixture lives.
    MainWindowFixture app;
    PseudoTerminal *device = nullptr;
    TForm1 *form = nullptr;
    int deliveries = 0;
};

struct ReadCase
{
    // Sets the width that square metres are worked out with: 387,36 metres with format 84 are
    // 387.36 times 0.84, shown as 325,38. With 126 the same length gives 488,07.
    const char *format;
    QByteArray bytes;
    Figures expected;  // after markFigures(): count "1", metres "old"
};

void PrintTo(const ReadCase &c, std::ostream *os)
{
    *os << '"' << visibleBytes(c.bytes) << "\" with format " << c.format;
}

class DeviceRead : public testing::TestWithParam<ReadCase>
{
};

} // namespace

// Each row gets a fresh program, so nothing is carried over from one to the next. For "EX250" the
// count is 250, remaining is 10000 less 250, and 250 in bundles of 100 makes 2 full ones. For
// "EX-5" remaining grows to 10005 and the bundles come out as "-0".
TEST_P(DeviceRead, UpdatesTheFigures)
{
    const ReadCase &c = GetParam();
    CountingFixture counter(QString::fromLatin1(c.format));
    ASSERT_TRUE(counter.counting()) << testing::PrintToString(counter.app.errors());
    counter.markFigures();

    counter.device->write(c.bytes);

    // The fields are written one after another, so the wait is for the full set and not for the
    // first field that changes. On a timeout the message shows both sets.
    const bool arrived = counter.waitFor([&] { return figuresOf(*counter.form) == c.expected; });
    EXPECT_TRUE(arrived) << "expected " << testing::PrintToString(c.expected) << "\n  actual "
                         << testing::PrintToString(figuresOf(*counter.form));
    EXPECT_EQ(counter.form->Status->lastMessage(), QString());
    EXPECT_EQ(counter.app.errors(), QStringList());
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
        ReadCase{"126", "EX007\r", {"7", "old", "old", "9993", "0"}},
        ReadCase{"126", "EX 42\r", {"42", "old", "old", "9958", "0"}},
        ReadCase{"126", "EX123\r\n", {"123", "old", "old", "9877", "1"}},
        ReadCase{"126", "??EX250\r", {"250", "old", "old", "9750", "2"}},
        ReadCase{"126", "EX$1F\r", {"31", "old", "old", "9969", "0"}},
        ReadCase{"126", "EX-5\r", {"-5", "old", "old", "10005", "-0"}},
        // Only a line end: nothing decoded, remaining and counted bundles rewritten.
        ReadCase{"126", "\r\n", {"1", "old", "old", "9999", "0"}},
        // No terminator: decoded once the line is quiet.
        ReadCase{"126", "EX12", {"12", "old", "old", "9988", "0"}},
        ReadCase{"126", "ME1000", {"1", "387,36", "488,07", "9999", "0"}},
        // Several messages in one read, each decoded.
        ReadCase{"126", "ME10\rEX5\r", {"5", "3,87", "4,88", "9995", "0"}},
        ReadCase{"126", "EX5\rME1000\r", {"5", "387,36", "488,07", "9995", "0"}},
        ReadCase{"126", "EX5\rEX6\rEX7\r", {"7", "old", "old", "9993", "0"}}),
    [](const testing::TestParamInfo<ReadCase> &info) { return "row" + std::to_string(info.index); });

TEST(Counting, MessageSplitOverTwoReadsIsJoined)
{
    CountingFixture counter;
    ASSERT_TRUE(counter.counting()) << testing::PrintToString(counter.app.errors());

    counter.device->write("E");
    // Waiting for the first delivery keeps the terminal from handing over both writes as one read.
    // The rest has to follow promptly, since a line that falls quiet is decoded without its
    // terminator.
    ASSERT_TRUE(counter.waitFor([&] { return counter.deliveries == 1; }));
    counter.device->write("X12\r");

    EXPECT_TRUE(counter.waitFor([&] { return counter.form->Edit2->Text() == "12"; }))
        << "count " << counter.form->Edit2->Text().toStdString();
    EXPECT_EQ(counter.deliveries, 2);
    EXPECT_EQ(counter.form->Status->lastMessage(), QString());
}

TEST(Counting, ByteByByteStreamAsOnA9600Line)
{
    CountingFixture counter(QStringLiteral("84"));
    ASSERT_TRUE(counter.counting()) << testing::PrintToString(counter.app.errors());
    const QByteArray stream = "ME500\rEX100\rME1000\rEX123\r";

    // One byte a millisecond is about the pace of a 9600 baud line, where a byte takes ten bits.
    counter.device->writePaced(stream, 1, std::chrono::milliseconds(1));

    // The last message of each kind decides: length 1000 and copies 123. Remaining is then 10000
    // less 123, and one bundle of 100 is full.
    const Figures expected{"123", "387,36", "325,38", "9877", "1"};
    EXPECT_TRUE(counter.waitFor([&] { return figuresOf(*counter.form) == expected; }))
        << testing::PrintToString(figuresOf(*counter.form));
    // Guards the test itself: if the stream came in one read, nothing would have been joined.
    EXPECT_GT(counter.deliveries, 1) << "the stream should have arrived in several reads";
    EXPECT_EQ(counter.form->Status->lastMessage(), QString());
}

TEST(Counting, BadNumbersGoToTheStatusLineAndCountingGoesOn)
{
    struct Case
    {
        QByteArray bytes;
        const char *status;
        Figures expected;  // after markFigures(); the read's later messages still count
    };
    // A failed number leaves its own field at the mark, but the rest of the read goes on. In
    // "EX5ME1000" the copies number fails while the length is still read, so the metres change and
    // the count stays 1. In "EXabc" followed by "EX8" the second message gives count 8 and
    // remaining 9992.
    const Case cases[] = {
        {"EX42 \r", "'42 ' is not a valid integer value", {"1", "old", "old", "9999", "0"}},
        {"EX\r", "'' is not a valid integer value", {"1", "old", "old", "9999", "0"}},
        {"EX99999999999\r", "'99999999999' is not a valid integer value", {"1", "old", "old", "9999", "0"}},
        {"ME\r", "'' is not a valid integer value", {"1", "old", "old", "9999", "0"}},
        // Without its carriage return a message runs on into the next one.
        {"ME1000EX5\r", "'1000EX5' is not a valid integer value", {"1", "old", "old", "9999", "0"}},
        {"EX5ME1000\r", "'5ME1000' is not a valid integer value", {"1", "387,36", "488,07", "9999", "0"}},
        {"EXabc\rEX8\r", "'abc' is not a valid integer value", {"8", "old", "old", "9992", "0"}},
    };
    CountingFixture counter;
    ASSERT_TRUE(counter.counting()) << testing::PrintToString(counter.app.errors());
    for (const Case &c : cases) {
        SCOPED_TRACE(visibleBytes(c.bytes));
        counter.markFigures();
        // Without this a message left by the case before could satisfy the wait, and a repeat
        // would add its number to the text compared below.
        counter.form->Status->clear();
        counter.device->write(c.bytes);
        const QString status = QString::fromUtf8(c.status);
        // Waits for message and figures together, because the error can be shown before the read
        // has finished with the fields.
        EXPECT_TRUE(counter.waitFor([&] {
            return counter.form->Status->lastMessage() == status && figuresOf(*counter.form) == c.expected;
        })) << "status " << counter.form->Status->lastMessage().toStdString() << ", "
            << testing::PrintToString(figuresOf(*counter.form));
        // Shown with a full stop, in the status line and never in an error box.
        EXPECT_EQ(counter.form->Status->text(), status + ".");
        EXPECT_EQ(counter.app.errors(), QStringList());
        EXPECT_TRUE(counter.form->BComPort1->Connected());
    }
    // After all the failures the port is still being read and a good message still counts.
    EXPECT_TRUE(counter.app.sendUntilCount("EX77\r", "77"));
}

TEST(Counting, TheStatusLineCountsRepeatsOfOneError)
{
    CountingFixture counter;
    ASSERT_TRUE(counter.counting()) << testing::PrintToString(counter.app.errors());
    const QString bad = QStringLiteral("'?' is not a valid integer value");
    // Each repeat is waited for before the next is sent, so the number is seen to go up one at a
    // time.
    for (int sent = 1; sent <= 3; ++sent) {
        counter.device->write("EX?\r");
        EXPECT_TRUE(counter.waitFor([&] { return counter.form->Status->repeats() == sent; }))
            << "after " << sent << " sent, repeats " << counter.form->Status->repeats();
    }
    EXPECT_EQ(counter.form->Status->text(), bad + ".  (×3)");

    // A different message starts again from 1, and the text then has no number after it.
    counter.device->write("ME!\r");
    EXPECT_TRUE(counter.waitForStatus(QStringLiteral("'!' is not a valid integer value")));
    EXPECT_EQ(counter.form->Status->repeats(), 1);
    EXPECT_EQ(counter.form->Status->text(), QStringLiteral("'!' is not a valid integer value."));
    EXPECT_EQ(counter.app.errors(), QStringList());
}

TEST(Counting, ErrorOfADestinationCheckSetOffByTheDeviceGoesToTheStatusLine)
{
    // Set up without the counting fixture, because the destinations file has to be written before
    // the program starts.
    MainWindowFixture app;
    app.writeDataFile(QStringLiteral("arrow.ini"), "North\r\nSouth\r\n");
    PseudoTerminal &device = app.linkCom1ToDevice();
    TForm1 &form = app.start();
    // The row needs a destination as well as a quantity that is not a number. Entering counting
    // mode does not complain about it; the error comes up when the device changes the count.
    form.RowSelector[0]->SetItemIndex(0);
    form.RowQuantity[0]->SetText(QStringLiteral("abc"));
    app.clickMode();
    ASSERT_EQ(app.errors(), QStringList());

    device.write("EX5\r");

    // The check fails inside the write of the count; the read goes on to remaining.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.Edit10->Text() == "9995"; }, patience))
        << "remaining " << form.Edit10->Text().toStdString();
    EXPECT_EQ(form.Edit2->Text(), "5");
    EXPECT_EQ(form.Status->lastMessage(), QStringLiteral("'abc' is not a valid integer value"));
    // The same failure must not open an error box, since it was set off by the device and not by
    // the operator.
    EXPECT_EQ(app.errors(), QStringList());
}

TEST(Counting, AnOverlongLineIsDroppedWithAnError)
{
    CountingFixture counter;
    ASSERT_TRUE(counter.counting()) << testing::PrintToString(counter.app.errors());

    // The letters hold no prefix and no line end, and 200 of them are well past the limit of 64
    // bytes.
    counter.device->write(QByteArray(200, 'A') + "EX9\r");

    EXPECT_TRUE(counter.waitForStatus(
        QStringLiteral("Слишком длинное сообщение счетчика: больше 64 байт без конца строки")))
        << counter.form->Status->lastMessage().toStdString();
    // The overlong text must not stay in the buffer, or it would run into this message.
    EXPECT_TRUE(counter.app.sendUntilCount("EX10\r", "10"));
    EXPECT_EQ(counter.app.errors(), QStringList());
}

TEST(Counting, ALostDeviceClosesThePortAndKeepsTheFigures)
{
    CountingFixture counter(QStringLiteral("84"));
    ASSERT_TRUE(counter.counting()) << testing::PrintToString(counter.app.errors());
    TForm1 &form = *counter.form;
    // Gives the fields real figures first, so that keeping them after the loss can be told from
    // clearing them.
    ASSERT_TRUE(counter.app.sendUntilCount("ME1000\rEX123\r", "123"));
    const Figures before = figuresOf(form);
    // The Qt port inside the component is watched directly, because its errors show whether the
    // line was really closed.
    auto *serial = form.BComPort1->findChild<QSerialPort *>();
    ASSERT_NE(serial, nullptr);
    int lineErrors = 0;
    // Qt also sends this signal with NoError, which is not a failure and is left out of the count.
    QObject::connect(serial, &QSerialPort::errorOccurred, serial, [&](QSerialPort::SerialPortError e) {
        if (e != QSerialPort::NoError)
            ++lineErrors;
    });

    counter.device->hangUp();

    EXPECT_TRUE(counter.waitFor([&] { return form.Status->lastMessage().contains(QStringLiteral("потеряна")); }))
        << "status " << form.Status->lastMessage().toStdString();
    EXPECT_FALSE(form.BComPort1->Connected());
    // The figures are the operator's record of the run so far, so the loss must not reset them.
    EXPECT_EQ(figuresOf(form), before);
    EXPECT_EQ(counter.app.errors(), QStringList());

    // A port left open on a vanished device reports the error on every turn of the loop.
    const int errorsAtLoss = lineErrors;
    const int deliveriesAtLoss = counter.deliveries;
    // Each turn gives a port that is still open the chance to report again. The numbers taken just
    // before must not move over 200 turns.
    for (int turn = 0; turn < 200; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(lineErrors, errorsAtLoss) << "the line keeps failing after the loss was reported";
    EXPECT_EQ(counter.deliveries, deliveriesAtLoss);
    // The loss is reported once and not again on later turns.
    EXPECT_EQ(form.Status->repeats(), 1);

    // The mode button goes back to Ready as usual, with nothing to close.
    counter.app.clickMode();
    EXPECT_EQ(form.BitBtn1->text(), QStringLiteral("   Готов    "));
    EXPECT_EQ(counter.app.errors(), QStringList());
    EXPECT_EQ(figuresOf(form), before);

    // The device is back: the new session starts with a clean status line.
    counter.app.linkCom1ToDevice();
    counter.app.clickMode();
    ASSERT_TRUE(form.BComPort1->Connected()) << testing::PrintToString(counter.app.errors());
    EXPECT_EQ(form.Status->text(), QString());
    // Shows that the new session really reads from the new device, since the count moves on from
    // 123.
    EXPECT_TRUE(counter.app.sendUntilCount("EX124\r", "124"));
}
