// The saved settings as the operator meets them: the whole program started and closed
// in-process over a temporary data folder.

#include "controls/CheckMenuItem.h"
#include "controls/NamesList.h"
#include "controls/Selector.h"
#include "controls/TextField.h"
#include "support/QtPrinters.h"
#include "support/Typing.h"
#include "testkit/ProgramHarness.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

namespace dravo {

using namespace Qt::StringLiterals;

namespace {

const QByteArray defaultFile = "1\r\n10000\r\n1\r\n1\r\n0\r\n1\r\n"_ba;
const QByteArray defaultFileAfterClose = "-1\r\n10000\r\n1\r\n-1\r\n0\r\n1\r\n"_ba;
// Two names for arrow.ini, so that selectors which stay empty point to a stopped start and not to
// an empty list.
const QByteArray twoNames = "A\r\nB\r\n"_ba;

QString onOff(bool on)
{
    return on ? u"on"_s : u"off"_s;
}

// What the window shows of the saved settings, in one line for readable failures.
QString settingsShown(ProgramHarness &app)
{
    // All values go into one arg() call, which fills the places in a single pass, so a run text
    // with "%3" in it would not be expanded. The selectors give their item text, not the position
    // stored in the file: the default position 1 reads as bundle 100 and as format 126.
    return u"keep=%1 run=%2 bundle=%3 com1=%4 com2=%5 format=%6"_s.arg(
        onOff(app.keepLastRunItem().isOn()), app.runField().text(), app.bundleSizeSelector().choice(),
        onOff(app.com1Item().isOn()), onOff(app.com2Item().isOn()),
        app.formatSelector().choice());
}

int selectorsWithItems(ProgramHarness &app)
{
    int filled = 0;
    for (int row = 1; row <= 10; ++row)
        filled += app.destinationSelector(row).count() > 0;
    return filled;
}

// The names the destination list dialog holds, whether shown or not.
QStringList dialogNames(ProgramHarness &app)
{
    const auto *list = app.destinationsDialog().findChild<NamesList *>(u"ListBox1"_s);
    // The marker makes a missing list show up as such in a failed comparison, not as a list
    // without names.
    return list ? list->names() : QStringList{u"<no names list>"_s};
}

} // namespace

TEST(StartAndClose, FirstStartCreatesTheFolderAndBothFilesAndShowsTheDefaults)
{
    ProgramHarness app;
    ASSERT_FALSE(QFileInfo::exists(app.dataFolder().path()));
    app.start();

    EXPECT_EQ(app.errorBoxes(), QStringList());
    EXPECT_TRUE(QFileInfo(app.dataFolder().path()).isDir());
    EXPECT_EQ(app.readDataFile("lastparams.ini"), defaultFile);
    EXPECT_EQ(defaultFile.size(), 22);
    EXPECT_EQ(app.readDataFile("arrow.ini"), QByteArray());
    EXPECT_TRUE(QFileInfo(app.dataFolder().destinationsFile()).isFile());
    EXPECT_EQ(settingsShown(app), "keep=on run=10000 bundle=100 com1=on com2=off format=126");
    // The figures ran after the load.
    EXPECT_EQ(app.bundlesField().text(), "100");
    EXPECT_EQ(selectorsWithItems(app), 0);

    app.stop();
    EXPECT_EQ(app.readDataFile("lastparams.ini"), defaultFileAfterClose);
    EXPECT_EQ(defaultFileAfterClose.size(), 24);
    EXPECT_EQ(app.readDataFile("arrow.ini"), QByteArray());
    EXPECT_EQ(app.errorBoxes(), QStringList());
}

TEST(StartAndClose, SettingsChangedByTheOperatorSurviveARestart)
{
    ProgramHarness app;
    app.start();
    // Two steps down take the bundle from position 1 to 3, that is from 100 over 150 to 200; one
    // step takes the format from position 1 to 2, from 126 to 168.
    QTest::keyClick(&app.bundleSizeSelector(), Qt::Key_Down);
    QTest::keyClick(&app.bundleSizeSelector(), Qt::Key_Down);
    QTest::keyClick(&app.formatSelector(), Qt::Key_Down);
    // Checking COM2 also clears COM1, which is on by default; the file then holds 0 and -1 for
    // them.
    app.com2Item().trigger();
    QWidget *run = app.runField().widget();
    // Home and then Shift+End select the whole text, so the typed run replaces 10000 instead of
    // being added to it.
    QTest::keyClick(run, Qt::Key_Home);
    QTest::keyClick(run, Qt::Key_End, Qt::ShiftModifier);
    typeText(run, "2500");
    ASSERT_EQ(settingsShown(app), "keep=on run=2500 bundle=200 com1=off com2=on format=168");

    app.stop();
    EXPECT_EQ(app.readDataFile("lastparams.ini"), "-1\r\n2500\r\n3\r\n0\r\n-1\r\n2\r\n"_ba);

    app.start();
    EXPECT_EQ(settingsShown(app), "keep=on run=2500 bundle=200 com1=off com2=on format=168");
    // 2500 / 200 is 12.5 and the field shows the whole 12, so the restart has computed the figures
    // from the loaded values.
    EXPECT_EQ(app.bundlesField().text(), "12");
    EXPECT_EQ(app.errorBoxes(), QStringList());
}

TEST(StartAndClose, WithoutKeepLastRunTheNextStartShowsRunZeroAndTheClosedRunIsWhatStays)
{
    ProgramHarness app;
    app.start();
    app.keepLastRunItem().trigger();
    ASSERT_FALSE(app.keepLastRunItem().isOn());
    app.stop();
    // The run is written whatever the item shows.
    EXPECT_EQ(app.readDataFile("lastparams.ini"), "0\r\n10000\r\n1\r\n-1\r\n0\r\n1\r\n"_ba);

    app.start();
    // The file holds 10000, but with keep off the load passes over that line and the field shows
    // 0.
    EXPECT_EQ(settingsShown(app), "keep=off run=0 bundle=100 com1=on com2=off format=126");
    // Checking the item again without typing a run loses the earlier run at the close.
    app.keepLastRunItem().trigger();
    app.stop();
    EXPECT_EQ(app.readDataFile("lastparams.ini"), "-1\r\n0\r\n1\r\n-1\r\n0\r\n1\r\n"_ba);
    EXPECT_EQ(app.errorBoxes(), QStringList());
}

namespace {

struct DamagedStart
{
    const char *name;
    QByteArray file;
    QString message;
    QString shown;         // settingsShown() after the failed start
    QByteArray afterClose; // the file once the program has closed
};

// A damaged file stops the start at the bad line: what came before is applied, the figures
// are not computed, the selectors stay empty, and the close writes the six current values.
const DamagedStart damagedStarts[] = {
    {"three lines", "-1\r\n555\r\n2\r\n", "List index out of bounds (3)",
     "keep=on run=555 bundle=150 com1=off com2=off format=84", "-1\r\n555\r\n2\r\n0\r\n0\r\n0\r\n"},
    {"empty file", "", "List index out of bounds (0)",
     "keep=on run=0 bundle=100 com1=off com2=off format=84", "-1\r\n0\r\n1\r\n0\r\n0\r\n0\r\n"},
    {"keep-last-run not a boolean", "yes\r\n555\r\n2\r\n0\r\n-1\r\n2\r\nextra\r\n",
     "'yes' is not a valid boolean value", "keep=on run=0 bundle=100 com1=off com2=off format=84",
     "-1\r\n0\r\n1\r\n0\r\n0\r\n0\r\nextra\r\n"},
    // The bundle position passes the load; the figures then fail on the empty bundle text.
    {"bundle position 7", "-1\r\n555\r\n7\r\n0\r\n-1\r\n2\r\n", "'' is not a valid integer value",
     "keep=on run=555 bundle= com1=off com2=on format=168", "-1\r\n555\r\n-1\r\n0\r\n-1\r\n2\r\n"},
};

} // namespace

TEST(StartAndClose, DamagedFileStopsTheStartAtTheBadLineAndTheCloseWritesTheSixValues)
{
    for (const DamagedStart &row : damagedStarts) {
        SCOPED_TRACE(row.name);
        ProgramHarness app;
        app.writeDataFile("lastparams.ini", row.file);
        app.writeDataFile("arrow.ini", twoNames);
        app.start();

        EXPECT_EQ(app.errorBoxes(), QStringList{row.message});
        // In the three-line row keep, run and bundle come from the file, while COM1, COM2 and
        // format stay at the window's own off, off and 84. The close then writes those as 0, 0 and
        // 0, which brings the file to six lines. In the row with position 7 the selector shows an
        // empty text and is saved as -1.
        EXPECT_EQ(settingsShown(app), row.shown);
        // The field reads 0 until the figures run; in the three-line row 555 / 150 would have put
        // 3 there.
        EXPECT_EQ(app.bundlesField().text(), "0") << "the figures were computed";
        EXPECT_EQ(selectorsWithItems(app), 0);
        // The dialog is still created and reads its names.
        EXPECT_EQ(dialogNames(app), (QStringList{"A", "B"}));

        app.stop();
        EXPECT_EQ(app.errorBoxes(), QStringList{row.message}) << "the close reported an error";
        EXPECT_EQ(app.readDataFile("lastparams.ini"), row.afterClose);
    }
}

TEST(StartAndClose, ThreeLineFileRepairedAtTheCloseLoadsCleanlyNextTime)
{
    ProgramHarness app;
    // Keep is 0, so the 555 is skipped and the run field stays at 0. The close then writes that 0
    // over the 555.
    app.writeDataFile("lastparams.ini", "0\r\n555\r\n2\r\n");
    app.writeDataFile("arrow.ini", twoNames);
    app.start();
    ASSERT_EQ(app.errorBoxes(), QStringList{"List index out of bounds (3)"});
    app.com2Item().trigger();
    app.stop();
    EXPECT_EQ(app.readDataFile("lastparams.ini"), "0\r\n0\r\n2\r\n0\r\n-1\r\n0\r\n"_ba);

    // The harness keeps its list of boxes across a restart, so the old message must go before the
    // second start is judged.
    app.errorBoxes().clear();
    app.start();
    EXPECT_EQ(app.errorBoxes(), QStringList());
    EXPECT_EQ(settingsShown(app), "keep=off run=0 bundle=150 com1=off com2=on format=84");
    // arrow.ini still names A and B, and now that the load runs through, all ten rows get their
    // items.
    EXPECT_EQ(selectorsWithItems(app), 10);
}

TEST(StartAndClose, FolderInPlaceOfTheFileIsReportedAndLeftAlone)
{
    ProgramHarness app;
    const QString file = app.dataFolder().lastParamsFile();
    QDir().mkpath(file);
    // A file inside the folder shows later whether the program removed or replaced the folder.
    app.writeDataFile("lastparams.ini/keep", "x");
    app.start();

    // A reference, not a copy: the box that stop() adds shows up in it, hence a size of 1 here and
    // 2 below.
    const QStringList &errors = app.errorBoxes();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.at(0).startsWith(u"Cannot open file \"%1\". "_s.arg(file))) << errors.at(0).toStdString();
    // Unlike a missing file, one that cannot be opened does not bring the defaults: COM1 stays off
    // and the format at 84.
    EXPECT_EQ(settingsShown(app), "keep=on run=0 bundle=100 com1=off com2=off format=84");

    app.stop();
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors.at(1).startsWith(u"Cannot open file \"%1\". "_s.arg(file))) << errors.at(1).toStdString();
    EXPECT_TRUE(QFileInfo(file).isDir());
    EXPECT_EQ(app.readDataFile("lastparams.ini/keep"), "x");
}

TEST(StartAndClose, DataFolderThatCannotBeCreatedLeavesTheDefaultsInTheWindowAndNoFiles)
{
    ProgramHarness app;
    const DataFolder &folder = app.dataFolder();
    // A file where the folder belongs: nothing can be created inside it, even as root.
    QFile blocker(folder.path());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    app.start();

    const QStringList &errors = app.errorBoxes();
    // The settings file comes first, then the destinations file: failing on the one does not keep
    // the program from trying the other.
    ASSERT_EQ(errors.size(), 2) << errors.join(" | ").toStdString();
    EXPECT_TRUE(errors.at(0).startsWith(u"Cannot create file \"%1\". "_s.arg(folder.lastParamsFile())))
        << errors.at(0).toStdString();
    EXPECT_TRUE(errors.at(1).startsWith(u"Cannot create file \"%1\". "_s.arg(folder.destinationsFile())))
        << errors.at(1).toStdString();
    EXPECT_EQ(settingsShown(app), "keep=on run=10000 bundle=100 com1=on com2=off format=126");
    // The failed write ends the load before the figures, although the defaults are in the window;
    // otherwise 10000 / 100 would show 100.
    EXPECT_EQ(app.bundlesField().text(), "0");

    app.stop();
    // A save writes only where a settings file already exists, and none was created.
    EXPECT_EQ(errors.size(), 2) << "the close tried to write";
    EXPECT_TRUE(QFileInfo(folder.path()).isFile());
    EXPECT_EQ(QFileInfo(folder.path()).size(), 0);
}

} // namespace dravo
