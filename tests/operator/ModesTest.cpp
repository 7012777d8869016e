/*
 * Drives the whole program through ProgramHarness and checks its two modes, ready and counting,
 * together with the COM port that counting opens. A test sets up the data file and the device
 * links, starts the window, presses the mode button and then compares captions, fields, error
 * boxes and the port. What each mode permits is kept in one table, locks(), which expectLocks()
 * evaluates against the running window. The harness keeps its list of error boxes across presses,
 * so the expected lists grow as failures add up. A device has to be linked before the press that
 * is to open it, not before the start.
 */
#include "controls/CheckMenuItem.h"
#include "controls/Colour.h"
#include "controls/Selector.h"
#include "controls/TextField.h"
#include "counting/CounterChannel.h"
#include "support/QtPrinters.h"
#include "support/Typing.h"
#include "testkit/ProgramHarness.h"
#include "textconv/ErrorRoute.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#ifndef Q_OS_WIN
#include <QSerialPort>
#endif
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace dravo {

namespace {

// In milliseconds, the upper limit for qWaitFor; a wait ends as soon as its condition holds, so a
// large value slows only failing tests.
constexpr int patience = 5000;
const QString readyCaptionShown = QStringLiteral("   Готов    ");
const QString countingCaptionShown = QStringLiteral("    Счет    ");
const QString missingDevice = QStringLiteral("Попытка открыть несуществующий COM-порт");
const QString busyDevice = QStringLiteral("Порт занят другой программой");

// Builds the six lines of the settings file, with the two check marks as lines four and five. "-1"
// stands for a checked port and "0" for an unchecked one, so lastParams("-1", "0") describes COM1
// alone; line two is the run, 10000.
QByteArray lastParams(const char *com1, const char *com2)
{
    return QByteArray("-1\r\n10000\r\n1\r\n") + com1 + "\r\n" + com2 + "\r\n1\r\n";
}

// A menu of the menu bar, as an item of the menu above it.
QAction &menuOf(ProgramHarness &app, const char *objectName)
{
    auto *menu = qobject_cast<QMenu *>(&app.widget(objectName));
    // A wrong kind of widget fails here with its name in the message, instead of a null menu being
    // dereferenced below.
    if (!menu)
        throw std::runtime_error(std::string(objectName) + " is no menu");
    return *menu->menuAction();
}

// What a mode sets, per control: usable means enabled, or for a field writable.
struct Lock
{
    std::string control;
    std::function<bool(ProgramHarness &)> usable;
    bool inReady;
    bool inCounting;
};

// Gives 13 fixed entries and ten quantity rows, 23 in all. In ready all of them are usable; while
// counting only the mode and exit buttons, the keep-last-run item, the about item and the exit
// item stay so.
std::vector<Lock> locks()
{
    std::vector<Lock> table = {
        {"ComboBox1 bundle size", [](ProgramHarness &a) { return a.bundleSizeSelector().isEnabled(); }, true, false},
        {"ComboBox2 format", [](ProgramHarness &a) { return a.formatSelector().isEnabled(); }, true, false},
        {"BitBtn3 zero", [](ProgramHarness &a) { return a.zeroButton().isEnabled(); }, true, false},
        {"Comport menu", [](ProgramHarness &a) { return menuOf(a, "Comport").isEnabled(); }, true, false},
        {"Edit1 run", [](ProgramHarness &a) { return !a.runField().isReadOnly(); }, true, false},
        {"Panel3 destinations", [](ProgramHarness &a) { return a.destinationsPanel().isEnabled(); }, true, false},
        {"BitBtn5 list", [](ProgramHarness &a) { return a.listButton().isEnabled(); }, true, false},
        {"BitBtn6 rows reset", [](ProgramHarness &a) { return a.rowsResetButton().isEnabled(); }, true, false},
        {"BitBtn1 mode", [](ProgramHarness &a) { return a.modeButton().isEnabled(); }, true, true},
        {"BitBtn2 exit", [](ProgramHarness &a) { return a.exitButton().isEnabled(); }, true, true},
        {"CheckBox1 keep last run", [](ProgramHarness &a) { return a.keepLastRunItem().isEnabled(); }, true, true},
        {"about",
         [](ProgramHarness &a) { return a.aboutItem().isEnabled() && menuOf(a, "Helpmenu").isEnabled(); },
         true, true},
        {"Exitmenu",
         [](ProgramHarness &a) { return a.exitItem().isEnabled() && menuOf(a, "Filemenu").isEnabled(); },
         true, true},
    };
    for (int row = 1; row <= 10; ++row) {
        // The row is captured by value because the lambda is called after the loop variable is
        // gone. Only the read-only flag is asked: a disabled row still counts as writable here.
        table.push_back({"quantity row " + std::to_string(row),
                         [row](ProgramHarness &a) { return !a.quantityField(row).isReadOnly(); }, true, false});
    }
    return table;
}

void expectLocks(ProgramHarness &app, bool counting, const char *when)
{
    for (const Lock &lock : locks())
        EXPECT_EQ(lock.usable(app), counting ? lock.inCounting : lock.inReady) << lock.control << ", " << when;
}

void expectQuantitiesPending(ProgramHarness &app, const char *when)
{
    // InfoBackground is the colour of a row not yet done; the tests paint a row Lime beforehand so
    // that a reset can be seen.
    for (int row = 1; row <= 10; ++row)
        EXPECT_EQ(app.quantityField(row).background(), Colour::InfoBackground) << "row " << row << ", " << when;
}

} // namespace

TEST(Modes, LocksOfBothModes)
{
    ProgramHarness app;
    app.linkCom1ToDevice();
    app.start();
    QWidget *run = app.runField().widget();
    TextField &row5Quantity = app.quantityField(5);
    expectLocks(app, false, "at start");
    // Painted by hand to tell two things apart: entering counting must leave the Lime, and
    // returning to ready must turn it back.
    row5Quantity.setBackground(Colour::Lime);

    app.clickMode();
    ASSERT_EQ(app.errorBoxes(), QStringList());
    EXPECT_EQ(app.modeButton().text(), countingCaptionShown);
    expectLocks(app, true, "counting");
    EXPECT_EQ(row5Quantity.background(), Colour::Lime) << "counting leaves the row colours alone";

    // The locks hold against the operator, not only in the flags.
    run->setFocus();
    typeText(run, QStringLiteral("5"));
    EXPECT_EQ(app.runField().text(), "10000");
    QTest::mouseClick(&app.zeroButton(), Qt::LeftButton);
    EXPECT_EQ(app.runField().text(), "10000");

    ASSERT_TRUE(app.sendUntilCount("EX123\r", "123"));
    app.clickMode();
    EXPECT_EQ(app.modeButton().text(), readyCaptionShown);
    EXPECT_FALSE(app.port().isOpen());
    expectLocks(app, false, "back in ready");
    expectQuantitiesPending(app, "back in ready");
    EXPECT_EQ(app.countField().text(), "123") << "the figures keep their texts";
    EXPECT_EQ(app.errorBoxes(), QStringList());
}

// A failed open must leave the program as it was in ready, with one error box per press, and must
// not block a later press.
TEST(Modes, MissingDeviceReturnsToReadyAndTheNextPressTriesAgain)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "Wine gives COM1 and COM2 a device of its own whatever they lead to: no missing port to meet";
#endif
    ProgramHarness app;
    app.start();
    app.quantityField(3).setBackground(Colour::Lime);  // row 3 done

    app.clickMode();
    EXPECT_EQ(app.errorBoxes(), QStringList{missingDevice});
    EXPECT_EQ(app.modeButton().text(), readyCaptionShown);
    EXPECT_FALSE(app.port().isOpen());
    expectLocks(app, false, "after the failed open");
    expectQuantitiesPending(app, "after the failed open");

    app.clickMode();
    EXPECT_EQ(app.errorBoxes(), (QStringList{missingDevice, missingDevice}));
    EXPECT_EQ(app.modeButton().text(), readyCaptionShown);

    // The operator plugs the device in: the next press counts.
    app.linkCom1ToDevice();
    app.clickMode();
    // Still the two boxes from the earlier presses, so this press added none.
    EXPECT_EQ(app.errorBoxes().size(), 2);
    EXPECT_EQ(app.modeButton().text(), countingCaptionShown);
    EXPECT_TRUE(app.port().isOpen());
    EXPECT_TRUE(app.sendUntilCount("EX4\r", "4"));
}

#ifndef Q_OS_WIN
// Wine lets every program open a COM port, so a busy device exists only on Linux here.
TEST(Modes, BusyDeviceReturnsToReadyAndTheNextPressTriesAgain)
{
    ProgramHarness app;
    PseudoTerminal &device = app.linkCom1ToDevice();
    app.start();
    // Opened after the start yet before the press, because the program takes the port only when
    // counting begins.
    QSerialPort otherProgram(device.slavePath());
    ASSERT_TRUE(otherProgram.open(QIODevice::ReadWrite)) << otherProgram.errorString().toStdString();

    app.clickMode();
    EXPECT_EQ(app.errorBoxes(), QStringList{busyDevice});
    EXPECT_EQ(app.modeButton().text(), readyCaptionShown);
    EXPECT_FALSE(app.port().isOpen());
    expectLocks(app, false, "after the failed open");

    otherProgram.close();
    app.clickMode();
    EXPECT_EQ(app.errorBoxes().size(), 1);
    EXPECT_EQ(app.modeButton().text(), countingCaptionShown);
    EXPECT_TRUE(app.sendUntilCount("EX4\r", "4"));
}

#endif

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
        {"COM1", true, false},
        {"COM2", false, true},
        {"COM2", false, true},
        {"COM1", true, false},
    };
    ProgramHarness app;
    app.start();
    CheckMenuItem &com1 = app.com1Item();
    CheckMenuItem &com2 = app.com2Item();
    ASSERT_TRUE(com1.isOn());
    ASSERT_FALSE(com2.isOn());
    // The clicks run on one window, so each starts from the marks the last one left. From COM1
    // checked, the second click moves the mark to COM2 and the third triggers COM2 again, which
    // must stay on instead of toggling off.
    for (const Click &click : clicks) {
        (click.item == std::string("COM1") ? com1 : com2).trigger();
        // isOn() and isChecked() are compared separately, so the program's state and the mark on
        // screen cannot drift apart unnoticed.
        EXPECT_EQ(com1.isOn(), click.com1After) << "after " << click.item;
        EXPECT_EQ(com2.isOn(), click.com2After) << "after " << click.item;
        EXPECT_EQ(com1.isChecked(), click.com1After) << "mark shown after " << click.item;
        EXPECT_EQ(com2.isChecked(), click.com2After) << "mark shown after " << click.item;
    }
    EXPECT_EQ(com1.text(), "COM1");
    EXPECT_EQ(com2.text(), "COM2");
    EXPECT_EQ(app.errorBoxes(), QStringList());
}

TEST(Modes, PortOpenedFollowsTheCheckMarksFromTheFile)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "needs a link leading COM2 to a device; Windows has no port links";
#endif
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
        // A new program for each case, because the check marks are read from the file at the
        // start; the file has to be written before that.
        ProgramHarness app;
        app.writeDataFile(QStringLiteral("lastparams.ini"), lastParams(c.com1, c.com2));
        PseudoTerminal &com1 = app.linkCom1ToDevice();
        PseudoTerminal com2;
        // Both ports lead to a device, so opening the wrong one raises no error box and has to
        // show in the port name and the count.
        app.linkPort(2, com2.slavePath());
        app.start();

        app.clickMode();
        ASSERT_EQ(app.errorBoxes(), QStringList());
        EXPECT_EQ(app.port().portName(), QLatin1String(c.opened));
        (QLatin1String(c.opened) == QLatin1String("COM1") ? com1 : com2).write("EX21\r");
        // Only the expected device was written to, so a count of 21 proves that the data came
        // through that port.
        EXPECT_TRUE(QTest::qWaitFor([&] { return app.countField().text() == "21"; }, patience))
            << "the count did not arrive through " << c.opened;
    }
}

TEST(Modes, ZeroButtonZeroesRunCountAndMetresOnly)
{
    ProgramHarness app;
    app.linkCom1ToDevice();
    app.start();
    app.clickMode();
    // With a run of 10000, a count of 250 leaves 10000 - 250 = 9750, and in bundles of 100 it
    // makes two full ones.
    ASSERT_TRUE(app.sendUntilCount("ME1000\rEX250\r", "250"));
    app.clickMode();
    ASSERT_EQ(app.modeButton().text(), readyCaptionShown);
    const QString remaining = app.remainingField().text();
    const QString countedBundles = app.countedBundlesField().text();
    const QString bundles = app.bundlesField().text();
    const QString remainder = app.remainderField().text();
    ASSERT_EQ(remaining, "9750");
    ASSERT_EQ(countedBundles, "2");

    QTest::mouseClick(&app.zeroButton(), Qt::LeftButton);

    EXPECT_EQ(app.runField().text(), "0");
    EXPECT_EQ(app.countField().text(), "0");
    EXPECT_EQ(app.linearMetresField().text(), "0");
    EXPECT_EQ(app.squareMetresField().text(), "0");
    // Not recomputed until the next update or read.
    EXPECT_EQ(app.remainingField().text(), remaining);
    EXPECT_EQ(app.countedBundlesField().text(), countedBundles);
    EXPECT_EQ(app.bundlesField().text(), bundles);
    EXPECT_EQ(app.remainderField().text(), remainder);
    EXPECT_EQ(app.errorBoxes(), QStringList());
}

TEST(Modes, ClosingTheWindowWhileCountingReleasesThePortAndSavesTheSettings)
{
    ProgramHarness app;
    PseudoTerminal &device = app.linkCom1ToDevice();
    app.start();
    // Differs from the 10000 in the file, so finding 12345 afterwards proves that the close saved
    // the field.
    app.runField().write(QStringLiteral("12345"));
    app.clickMode();
    ASSERT_EQ(app.errorBoxes(), QStringList());
    ASSERT_TRUE(device.programHoldsTheLine());
    device.write("EX7\r");
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.countField().text() == "7"; }, patience));

    app.stop();

    EXPECT_FALSE(device.programHoldsTheLine());
    EXPECT_EQ(app.readDataFile(QStringLiteral("lastparams.ini")), lastParams("-1", "0").replace("10000", "12345"));
    EXPECT_EQ(app.errorBoxes(), QStringList());
}

TEST(Modes, ThePortIsReleasedBeforeTheSettingsAreWritten)
{
    ProgramHarness app;
    PseudoTerminal &device = app.linkCom1ToDevice();
    app.start();
    app.clickMode();
    ASSERT_EQ(app.errorBoxes(), QStringList());
    ASSERT_TRUE(device.programHoldsTheLine());

    // A folder where the settings file belongs makes its save fail, and the error box
    // is the moment the close sequence reaches the file: by then the line must be free.
    const QString lastParamsFile = app.dataFolder().lastParamsFile();
    // mkdir fails while a file of that name exists, so the file goes first.
    ASSERT_TRUE(QFile::remove(lastParamsFile));
    ASSERT_TRUE(QDir().mkdir(lastParamsFile));
    QStringList seenAtSave;
    // Runs inside app.stop() and notes the state of the line at that very moment; checking after
    // stop() could not show the order of the two steps.
    setDefaultExceptionHandler([&](const QString &message) {
        seenAtSave << (device.programHoldsTheLine() ? "port still open: " : "port closed: ") + message;
    });

    app.stop();
    // The handler refers to locals of this test, so it is removed before an ASSERT can return and
    // leave it behind.
    setDefaultExceptionHandler({});

    ASSERT_EQ(seenAtSave.size(), 1) << testing::PrintToString(seenAtSave);
    EXPECT_TRUE(seenAtSave.front().startsWith("port closed: ")) << seenAtSave.front().toStdString();
    EXPECT_TRUE(QFileInfo(lastParamsFile).isDir()) << "the folder in the way is left alone";
}

} // namespace dravo
