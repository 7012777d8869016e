/*
 * Drives the main window between its ready and counting modes, with pseudo-terminals in place of
 * the counter device. A port name is linked to a terminal in the fixture's data folder, the form
 * is started, and the mode button opens or releases the port. Settings written before the start
 * decide which port is checked. The tests then read captions, locks, colours and figures from the
 * form, and the collected errors from the fixture. The closing tests stop the program and look at
 * the line from the device's side and at the settings file.
 */
#include "controls/ErrorReport.h"
#include "controls/TBitBtn.h"
#include "controls/TComboBox.h"
#include "controls/TEdit.h"
#include "controls/TMenuItem.h"
#include "controls/TPanel.h"
#include "port/TBComPort.h"
#include "support/MainWindowFixture.h"
#include "support/QtPrinters.h"
#include "support/Typing.h"

#include <QFileInfo>
#include <QMenu>
#include <QSerialPort>
#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <stdexcept>
#include <stdlib.h>
#include <string>
#include <vector>
#include <system_error>
#include <termios.h>
#include <unistd.h>

namespace {

// Upper limit in milliseconds for a wait; qWaitFor returns as soon as its condition holds, so a
// passing test seldom spends it.
constexpr int patience = 5000;
// The padding spaces belong to the caption and are compared too.
const QString readyCaption = QStringLiteral("   Готов    ");
const QString countingCaption = QStringLiteral("    Счет    ");
const QString missingDevice = QStringLiteral("Попытка открыть несуществующий COM-порт");
const QString busyDevice = QStringLiteral("Порт занят другой программой");

// A counter device that can tell whether the program still holds its line: the master
// side of a pseudo-terminal reports a hang-up while no one has the slave open.
class WatchedLine
{
public:
    // The slave can be opened only after grantpt and unlockpt on the master. It is then made raw
    // and closed again: left open here, it would make programHoldsTheLine report true whatever the
    // program did.
    WatchedLine()
    {
        // O_NOCTTY keeps the terminal from becoming the test process's controlling terminal.
        // O_NONBLOCK makes a write to a full line fail in send instead of hanging the test.
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        const char *name = nullptr;
        // The chain stops at the first failing call, so errno still belongs to that call when the
        // exception is built.
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0 || !(name = ::ptsname(m_master)))
            throw std::system_error(errno, std::generic_category(), "pseudo-terminal");
        // Copied at once, because ptsname may return a buffer that its next call overwrites.
        m_slavePath = QString::fromLocal8Bit(name);
        // Raw, so a carriage return reaches the program as it is.
        const int slave = ::open(name, O_RDWR | O_NOCTTY);
        termios settings{};
        if (slave < 0 || ::tcgetattr(slave, &settings) != 0)
            throw std::system_error(errno, std::generic_category(), "pseudo-terminal slave");
        ::cfmakeraw(&settings);
        ::tcsetattr(slave, TCSANOW, &settings);
        ::close(slave);
    }
    ~WatchedLine() { ::close(m_master); }
    // The object owns the master descriptor; a copy would close the same number a second time.
    WatchedLine(const WatchedLine &) = delete;
    WatchedLine &operator=(const WatchedLine &) = delete;

    QString slavePath() const { return m_slavePath; }

    bool programHoldsTheLine() const
    {
        // The timeout of 0 makes this a snapshot that never waits. POLLHUP needs no request, since
        // poll reports it in revents regardless of the events asked for.
        pollfd watched{m_master, POLLIN, 0};
        ::poll(&watched, 1, 0);
        return !(watched.revents & POLLHUP);
    }

    void send(const QByteArray &bytes) const
    {
        // A short write counts as a failure like -1 does, so a test never goes on with part of a
        // message sent.
        if (::write(m_master, bytes.constData(), size_t(bytes.size())) != bytes.size())
            throw std::system_error(errno, std::generic_category(), "write to the program");
    }

private:
    int m_master = -1;
    QString m_slavePath;
};

// Can run before the program has started, so the data folder is created if needed. An existing
// entry of the same name makes the link fail and throws, rather than leaving the test on another
// device.
void linkPort(MainWindowFixture &app, const QString &linkName, const QString &device)
{
    QDir().mkpath(app.dataFolder());
    if (!QFile::link(device, QDir(app.dataFolder()).filePath(linkName)))
        throw std::runtime_error("cannot link the port");
}

// Six lines ended by CR LF. The second is the run shown in Edit1; the fourth and fifth are the
// check marks of COM1 and COM2, "-1" for checked and "0" for unchecked.
QByteArray lastParams(const char *com1, const char *com2)
{
    return QByteArray("-1\r\n10000\r\n1\r\n") + com1 + "\r\n" + com2 + "\r\n1\r\n";
}

// What a mode sets, per control: usable means enabled, or for a field writable.
struct Lock
{
    std::string control;
    // Takes the form as an argument, so the table holds no pointer to a window and can be built
    // anew for each check.
    std::function<bool(TForm1 &)> usable;
    bool inReady;
    bool inCounting;
};

// The first eight entries and the ten quantity rows are usable in ready only; the other five stay
// usable in both modes. The entries for about and Exitmenu also test the menu around the item,
// since a disabled menu would put an enabled item out of reach.
std::vector<Lock> locks()
{
    std::vector<Lock> table = {
        {"ComboBox1 bundle size", [](TForm1 &f) { return f.ComboBox1->isEnabled(); }, true, false},
        {"ComboBox2 format", [](TForm1 &f) { return f.ComboBox2->isEnabled(); }, true, false},
        {"BitBtn3 zero", [](TForm1 &f) { return f.BitBtn3->isEnabled(); }, true, false},
        {"Comport menu", [](TForm1 &f) { return f.Comport->menuAction()->isEnabled(); }, true, false},
        {"Edit1 run", [](TForm1 &f) { return !f.Edit1->isReadOnly(); }, true, false},
        {"Panel3 destinations", [](TForm1 &f) { return f.Panel3->isEnabled(); }, true, false},
        {"BitBtn5 list", [](TForm1 &f) { return f.BitBtn5->isEnabled(); }, true, false},
        {"BitBtn6 rows reset", [](TForm1 &f) { return f.BitBtn6->isEnabled(); }, true, false},
        {"BitBtn1 mode", [](TForm1 &f) { return f.BitBtn1->isEnabled(); }, true, true},
        {"BitBtn2 exit", [](TForm1 &f) { return f.BitBtn2->isEnabled(); }, true, true},
        {"CheckBox1 keep last run", [](TForm1 &f) { return f.CheckBox1->isEnabled(); }, true, true},
        {"about", [](TForm1 &f) { return f.about->isEnabled() && f.Helpmenu->menuAction()->isEnabled(); }, true, true},
        {"Exitmenu", [](TForm1 &f) { return f.Exitmenu->isEnabled() && f.Filemenu->menuAction()->isEnabled(); }, true, true},
    };
    for (int row = 0; row < 10; ++row) {
        // The row is captured by value because the function runs after the loop has ended. The
        // label counts from one, so index 0 is reported as "quantity row 1".
        table.push_back({"quantity row " + std::to_string(row + 1), [row](TForm1 &f) { return !f.RowQuantity[row]->isReadOnly(); }, true, false});
    }
    return table;
}

// Uses EXPECT rather than ASSERT, so one run names every control in the wrong state.
void expectLocks(TForm1 &form, bool counting, const char *when)
{
    for (const Lock &lock : locks())
        EXPECT_EQ(lock.usable(form), counting ? lock.inCounting : lock.inReady) << lock.control << ", " << when;
}

// Tests that call this first paint one row clLime, so the expected clInfoBk has to come from the
// return to ready and not from the colours at start.
void expectQuantitiesPending(TForm1 &form, const char *when)
{
    for (int row = 0; row < 10; ++row)
        EXPECT_EQ(form.RowQuantity[row]->Color(), TColor::clInfoBk) << "row " << row + 1 << ", " << when;
}

} // namespace

TEST(Modes, LocksOfBothModes)
{
    MainWindowFixture app;
    app.linkCom1ToDevice();
    TForm1 &form = app.start();
    expectLocks(form, false, "at start");
    // A colour unlike the pending one shows both halves of the rule: counting must keep it, and
    // the return to ready must replace it.
    form.RowQuantity[4]->SetColor(TColor::clLime);

    app.clickMode();
    ASSERT_EQ(app.errors(), QStringList());
    EXPECT_EQ(form.BitBtn1->text(), countingCaption);
    expectLocks(form, true, "counting");
    EXPECT_EQ(form.RowQuantity[4]->Color(), TColor::clLime) << "counting leaves the row colours alone";

    // The locks hold against the operator, not only in the flags.
    form.Edit1->setFocus();
    typeText(form.Edit1, QStringLiteral("5"));
    EXPECT_EQ(form.Edit1->Text(), "10000");
    // The zero button would set Edit1 to "0", so an unchanged "10000" shows that the click had no
    // effect.
    QTest::mouseClick(form.BitBtn3, Qt::LeftButton);
    EXPECT_EQ(form.Edit1->Text(), "10000");

    // Leaves a figure other than zero in Edit2, so the check after the return can tell a kept text
    // from a cleared one.
    ASSERT_TRUE(app.sendUntilCount("EX123\r", "123"));
    app.clickMode();
    EXPECT_EQ(form.BitBtn1->text(), readyCaption);
    EXPECT_FALSE(form.BComPort1->Connected());
    expectLocks(form, false, "back in ready");
    expectQuantitiesPending(form, "back in ready");
    EXPECT_EQ(form.Edit2->Text(), "123") << "the figures keep their texts";
    EXPECT_EQ(app.errors(), QStringList());
}

// No link exists at first, so opening COM1 fails. The form must end in the full ready state each
// time, or the next press would not be a new attempt.
TEST(Modes, MissingDeviceReturnsToReadyAndTheNextPressTriesAgain)
{
    MainWindowFixture app;
    TForm1 &form = app.start();
    form.RowQuantity[2]->SetColor(TColor::clLime);

    app.clickMode();
    EXPECT_EQ(app.errors(), QStringList{missingDevice});
    EXPECT_EQ(form.BitBtn1->text(), readyCaption);
    EXPECT_FALSE(form.BComPort1->Connected());
    expectLocks(form, false, "after the failed open");
    expectQuantitiesPending(form, "after the failed open");

    app.clickMode();
    // The error list grows over the test: two failed presses give two equal entries, and the size
    // of 2 after the third press means it added none.
    EXPECT_EQ(app.errors(), (QStringList{missingDevice, missingDevice}));
    EXPECT_EQ(form.BitBtn1->text(), readyCaption);

    // The operator plugs the device in: the next press counts.
    app.linkCom1ToDevice();
    app.clickMode();
    EXPECT_EQ(app.errors().size(), 2);
    EXPECT_EQ(form.BitBtn1->text(), countingCaption);
    EXPECT_TRUE(form.BComPort1->Connected());
    EXPECT_TRUE(app.sendUntilCount("EX4\r", "4"));
}

TEST(Modes, BusyDeviceReturnsToReadyAndTheNextPressTriesAgain)
{
    MainWindowFixture app;
    PseudoTerminal &device = app.linkCom1ToDevice();
    TForm1 &form = app.start();
    QSerialPort otherProgram(device.slavePath());
    // The device must be held before the mode button is pressed; otherwise the form would open the
    // port and no refusal would be tested.
    ASSERT_TRUE(otherProgram.open(QIODevice::ReadWrite)) << otherProgram.errorString().toStdString();

    app.clickMode();
    EXPECT_EQ(app.errors(), QStringList{busyDevice});
    EXPECT_EQ(form.BitBtn1->text(), readyCaption);
    EXPECT_FALSE(form.BComPort1->Connected());
    expectLocks(form, false, "after the failed open");

    // Nothing but the other holder changes between the presses, so the second succeeds because the
    // device is free again.
    otherProgram.close();
    app.clickMode();
    EXPECT_EQ(app.errors().size(), 1);
    EXPECT_EQ(form.BitBtn1->text(), countingCaption);
    EXPECT_TRUE(app.sendUntilCount("EX4\r", "4"));
}

// The second click on COM2port is the telling one: triggering a lone checkable action again would
// clear its mark, but here the checked item must stay checked.
TEST(Modes, PortMenuMovesTheCheckMarkAndTheCheckedItemStays)
{
    struct Click
    {
        const char *item;
        bool com1After;
        bool com2After;
    };
    // The default file checks COM1 only.
    const Click clicks[] = {
        {"com1port", true, false},
        {"COM2port", false, true},
        {"COM2port", false, true},
        {"com1port", true, false},
    };
    MainWindowFixture app;
    TForm1 &form = app.start();
    ASSERT_TRUE(form.com1port->Checked());
    ASSERT_FALSE(form.COM2port->Checked());
    for (const Click &click : clicks) {
        // The clicks are listed before the form exists, so they name the item and the pointer is
        // picked here.
        TMenuItem *item = QLatin1String(click.item) == QLatin1String("com1port") ? form.com1port : form.COM2port;
        item->trigger();
        EXPECT_EQ(form.com1port->Checked(), click.com1After) << "after " << click.item;
        EXPECT_EQ(form.COM2port->Checked(), click.com2After) << "after " << click.item;
        // Checked() and isChecked() are compared separately, so a property that drifts from the
        // mark on screen is caught.
        EXPECT_EQ(form.com1port->isChecked(), click.com1After) << "mark shown after " << click.item;
        EXPECT_EQ(form.COM2port->isChecked(), click.com2After) << "mark shown after " << click.item;
    }
    EXPECT_EQ(form.com1port->text(), "COM1");
    EXPECT_EQ(form.COM2port->text(), "COM2");
    EXPECT_EQ(app.errors(), QStringList());
}

// Both names are linked to live terminals, so the open succeeds whichever port is chosen. The
// count is then sent through the expected terminal alone and arrives only if the form listens
// there.
TEST(Modes, PortOpenedFollowsTheCheckMarksFromTheFile)
{
    struct Case
    {
        const char *com1;
        const char *com2;
        const char *opened;
    };
    const Case cases[] = {
        {"-1", "0", "COM1"},
        {"0", "-1", "COM2"},
        {"-1", "-1", "COM2"},  // both: the second one wins
        {"0", "0", "COM2"},    // neither: the port keeps its first name
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "COM1 " << c.com1 << ", COM2 " << c.com2);
        // A new fixture for each case, with the file written before start() so that the form loads
        // these marks.
        MainWindowFixture app;
        app.writeDataFile(QStringLiteral("lastparams.ini"), lastParams(c.com1, c.com2));
        PseudoTerminal &com1 = app.linkCom1ToDevice();
        PseudoTerminal com2;
        linkPort(app, QStringLiteral("com2"), com2.slavePath());
        TForm1 &form = app.start();

        app.clickMode();
        ASSERT_EQ(app.errors(), QStringList());
        EXPECT_EQ(form.BComPort1->Port(), QLatin1String(c.opened));
        (QLatin1String(c.opened) == QLatin1String("COM1") ? com1 : com2).write("EX21\r");
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.Edit2->Text() == "21"; }, patience))
            << "the count did not arrive through " << c.opened;
    }
}

// Fields the button must leave alone are read before the click and compared after it, which also
// catches a recalculation that comes too early.
TEST(Modes, ZeroButtonZeroesRunCountAndMetresOnly)
{
    MainWindowFixture app;
    app.linkCom1ToDevice();
    TForm1 &form = app.start();
    app.clickMode();
    ASSERT_TRUE(app.sendUntilCount("ME1000\rEX250\r", "250"));
    // The zero button is locked while counting, so the form has to go back to ready before the
    // click.
    app.clickMode();
    ASSERT_EQ(form.BitBtn1->text(), readyCaption);
    const QString remaining = form.Edit10->Text();
    const QString countedBundles = form.Edit6->Text();
    const QString bundles = form.Edit4->Text();
    const QString remainder = form.Edit5->Text();
    // 250 counted out of a run of 10000 leaves 9750. Fixed values here keep the later comparisons
    // from passing on fields that were empty or zero all along.
    ASSERT_EQ(remaining, "9750");
    ASSERT_EQ(countedBundles, "2");

    QTest::mouseClick(form.BitBtn3, Qt::LeftButton);

    EXPECT_EQ(form.Edit1->Text(), "0");
    EXPECT_EQ(form.Edit2->Text(), "0");
    EXPECT_EQ(form.Edit3->Text(), "0");
    EXPECT_EQ(form.Edit7->Text(), "0");
    // Not recomputed until the next update or read.
    EXPECT_EQ(form.Edit10->Text(), remaining);
    EXPECT_EQ(form.Edit6->Text(), countedBundles);
    EXPECT_EQ(form.Edit4->Text(), bundles);
    EXPECT_EQ(form.Edit5->Text(), remainder);
    EXPECT_EQ(app.errors(), QStringList());
}

TEST(Modes, ClosingTheWindowWhileCountingReleasesThePortAndSavesTheSettings)
{
    MainWindowFixture app;
    WatchedLine device;
    linkPort(app, QStringLiteral("com1"), device.slavePath());
    TForm1 &form = app.start();
    // Differs from the default 10000, so the saved file shows whether the window's own value was
    // written.
    form.Edit1->SetText(QStringLiteral("12345"));
    app.clickMode();
    ASSERT_EQ(app.errors(), QStringList());
    // Without this check the line found free after stop() could be one that was never opened.
    ASSERT_TRUE(device.programHoldsTheLine());
    device.send("EX7\r");
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.Edit2->Text() == "7"; }, patience));

    app.stop();

    EXPECT_FALSE(device.programHoldsTheLine());
    // Compares the whole file: the default settings with the second line changed from 10000 to
    // 12345.
    EXPECT_EQ(app.readDataFile(QStringLiteral("lastparams.ini")), lastParams("-1", "0").replace("10000", "12345"));
    EXPECT_EQ(app.errors(), QStringList());
}

// A look at the line after the program has stopped cannot tell which came first, so this test
// samples it from inside the failing save.
TEST(Modes, ThePortIsReleasedBeforeTheSettingsAreWritten)
{
    MainWindowFixture app;
    WatchedLine device;
    linkPort(app, QStringLiteral("com1"), device.slavePath());
    app.start();
    app.clickMode();
    ASSERT_EQ(app.errors(), QStringList());
    ASSERT_TRUE(device.programHoldsTheLine());

    // A folder where the settings file belongs makes its save fail, and the error box
    // is the moment the close sequence reaches the file: by then the line must be free.
    ASSERT_TRUE(QFile::remove(app.lastParamsFile()));
    ASSERT_TRUE(QDir().mkdir(app.lastParamsFile()));
    QStringList seenAtSave;
    // Replaces the handler that receives error messages and notes the state of the line at the
    // moment of the call. It holds references to locals of this test, so it is removed right after
    // stop().
    setDefaultExceptionHandler([&](const QString &message) {
        seenAtSave << (device.programHoldsTheLine() ? "port still open: " : "port closed: ") + message;
    });

    app.stop();
    setDefaultExceptionHandler({});

    // Exactly one message is expected; with none, front() below would have nothing to read.
    ASSERT_EQ(seenAtSave.size(), 1) << testing::PrintToString(seenAtSave);
    EXPECT_TRUE(seenAtSave.front().startsWith("port closed: ")) << seenAtSave.front().toStdString();
    EXPECT_TRUE(QFileInfo(app.lastParamsFile()).isDir()) << "the folder in the way is left alone";
}
