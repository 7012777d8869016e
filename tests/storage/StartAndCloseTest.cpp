// The saved settings as the operator meets them: the whole program started and closed
// in-process over a temporary data folder.

#include "controls/TComboBox.h"
#include "controls/TEdit.h"
#include "controls/TListBox.h"
#include "controls/TMenuItem.h"
#include "support/MainWindowFixture.h"
#include "support/QtPrinters.h"
#include "support/Typing.h"
#include "ui/ArrowUnit.h"

#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QByteArray defaultFile = "1\r\n10000\r\n1\r\n1\r\n0\r\n1\r\n"_ba;
const QByteArray defaultFileAfterClose = "-1\r\n10000\r\n1\r\n-1\r\n0\r\n1\r\n"_ba;
const QByteArray twoNames = "A\r\nB\r\n"_ba;

// What the window shows of the saved settings, in one line for readable failures.
QString settingsShown(TForm1 &form)
{
    return u"keep=%1 run=%2 bundle=%3 com1=%4 com2=%5 format=%6"_s.arg(
        form.CheckBox1->Checked() ? "on" : "off", form.Edit1->Text(), form.ComboBox1->Text(),
        form.com1port->Checked() ? "on" : "off", form.COM2port->Checked() ? "on" : "off", form.ComboBox2->Text());
}

int selectorsWithItems(TForm1 &form)
{
    int filled = 0;
    for (TComboBox *selector : form.RowSelector)
        filled += selector->count() > 0;
    return filled;
}

} // namespace

TEST(StartAndClose, FirstStartCreatesTheFolderAndBothFilesAndShowsTheDefaults)
{
    MainWindowFixture app;
    ASSERT_FALSE(QFileInfo::exists(app.dataFolder()));
    TForm1 &form = app.start();

    EXPECT_EQ(app.errors(), QStringList());
    EXPECT_TRUE(QFileInfo(app.dataFolder()).isDir());
    EXPECT_EQ(app.readDataFile("lastparams.ini"), defaultFile);
    EXPECT_EQ(defaultFile.size(), 22);
    EXPECT_EQ(app.readDataFile("arrow.ini"), QByteArray());
    EXPECT_TRUE(QFileInfo(app.destinationsFile()).isFile());
    EXPECT_EQ(settingsShown(form), "keep=on run=10000 bundle=100 com1=on com2=off format=126");
    // The figures ran after the load.
    EXPECT_EQ(form.Edit4->Text(), "100");
    EXPECT_EQ(selectorsWithItems(form), 0);

    app.stop();
    EXPECT_EQ(app.readDataFile("lastparams.ini"), defaultFileAfterClose);
    EXPECT_EQ(defaultFileAfterClose.size(), 24);
    EXPECT_EQ(app.readDataFile("arrow.ini"), QByteArray());
    EXPECT_EQ(app.errors(), QStringList());
}

TEST(StartAndClose, SettingsChangedByTheOperatorSurviveARestart)
{
    MainWindowFixture app;
    TForm1 &form = app.start();
    QTest::keyClick(form.ComboBox1, Qt::Key_Down);
    QTest::keyClick(form.ComboBox1, Qt::Key_Down);
    QTest::keyClick(form.ComboBox2, Qt::Key_Down);
    form.COM2port->trigger();
    QTest::keyClick(form.Edit1, Qt::Key_Home);
    QTest::keyClick(form.Edit1, Qt::Key_End, Qt::ShiftModifier);
    typeText(form.Edit1, "2500");
    ASSERT_EQ(settingsShown(form), "keep=on run=2500 bundle=200 com1=off com2=on format=168");

    app.stop();
    EXPECT_EQ(app.readDataFile("lastparams.ini"), "-1\r\n2500\r\n3\r\n0\r\n-1\r\n2\r\n"_ba);

    TForm1 &again = app.start();
    EXPECT_EQ(settingsShown(again), "keep=on run=2500 bundle=200 com1=off com2=on format=168");
    EXPECT_EQ(again.Edit4->Text(), "12");
    EXPECT_EQ(app.errors(), QStringList());
}

TEST(StartAndClose, WithoutKeepLastRunTheNextStartShowsRunZeroAndTheClosedRunIsWhatStays)
{
    MainWindowFixture app;
    TForm1 &form = app.start();
    form.CheckBox1->trigger();
    ASSERT_FALSE(form.CheckBox1->Checked());
    app.stop();
    // The run is written whatever the item shows.
    EXPECT_EQ(app.readDataFile("lastparams.ini"), "0\r\n10000\r\n1\r\n-1\r\n0\r\n1\r\n"_ba);

    TForm1 &second = app.start();
    EXPECT_EQ(settingsShown(second), "keep=off run=0 bundle=100 com1=on com2=off format=126");
    // Checking the item again without typing a run loses the earlier run at the close.
    second.CheckBox1->trigger();
    app.stop();
    EXPECT_EQ(app.readDataFile("lastparams.ini"), "-1\r\n0\r\n1\r\n-1\r\n0\r\n1\r\n"_ba);
    EXPECT_EQ(app.errors(), QStringList());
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
        MainWindowFixture app;
        app.writeDataFile("lastparams.ini", row.file);
        app.writeDataFile("arrow.ini", twoNames);
        TForm1 &form = app.start();

        EXPECT_EQ(app.errors(), QStringList{row.message});
        EXPECT_EQ(settingsShown(form), row.shown);
        EXPECT_EQ(form.Edit4->Text(), "0") << "the figures were computed";
        EXPECT_EQ(selectorsWithItems(form), 0);
        // The dialog is still created and reads its names.
        EXPECT_EQ(app.program().Form3->ListBox1->Items(), (QStringList{"A", "B"}));

        app.stop();
        EXPECT_EQ(app.errors(), QStringList{row.message}) << "the close reported an error";
        EXPECT_EQ(app.readDataFile("lastparams.ini"), row.afterClose);
    }
}

TEST(StartAndClose, ThreeLineFileRepairedAtTheCloseLoadsCleanlyNextTime)
{
    MainWindowFixture app;
    app.writeDataFile("lastparams.ini", "0\r\n555\r\n2\r\n");
    app.writeDataFile("arrow.ini", twoNames);
    TForm1 &form = app.start();
    ASSERT_EQ(app.errors(), QStringList{"List index out of bounds (3)"});
    form.COM2port->trigger();
    app.stop();
    EXPECT_EQ(app.readDataFile("lastparams.ini"), "0\r\n0\r\n2\r\n0\r\n-1\r\n0\r\n"_ba);

    app.errors().clear();
    TForm1 &again = app.start();
    EXPECT_EQ(app.errors(), QStringList());
    EXPECT_EQ(settingsShown(again), "keep=off run=0 bundle=150 com1=off com2=on format=84");
    EXPECT_EQ(selectorsWithItems(again), 10);
}

TEST(StartAndClose, FolderInPlaceOfTheFileIsReportedAndLeftAlone)
{
    MainWindowFixture app;
    QDir().mkpath(app.lastParamsFile());
    app.writeDataFile("lastparams.ini/keep", "x");
    TForm1 &form = app.start();

    ASSERT_EQ(app.errors().size(), 1);
    EXPECT_TRUE(app.errors().at(0).startsWith(u"Cannot open file \"%1\". "_s.arg(app.lastParamsFile())))
        << app.errors().at(0).toStdString();
    EXPECT_EQ(settingsShown(form), "keep=on run=0 bundle=100 com1=off com2=off format=84");

    app.stop();
    ASSERT_EQ(app.errors().size(), 2);
    EXPECT_TRUE(app.errors().at(1).startsWith(u"Cannot open file \"%1\". "_s.arg(app.lastParamsFile())))
        << app.errors().at(1).toStdString();
    EXPECT_TRUE(QFileInfo(app.lastParamsFile()).isDir());
    EXPECT_EQ(app.readDataFile("lastparams.ini/keep"), "x");
}

TEST(StartAndClose, DataFolderThatCannotBeCreatedLeavesTheDefaultsInTheWindowAndNoFiles)
{
    MainWindowFixture app;
    // A file where the folder belongs: nothing can be created inside it, even as root.
    QFile blocker(app.dataFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TForm1 &form = app.start();

    ASSERT_EQ(app.errors().size(), 2) << app.errors().join(" | ").toStdString();
    EXPECT_TRUE(app.errors().at(0).startsWith(u"Cannot create file \"%1\". "_s.arg(app.lastParamsFile())))
        << app.errors().at(0).toStdString();
    EXPECT_TRUE(app.errors().at(1).startsWith(u"Cannot create file \"%1\". "_s.arg(app.destinationsFile())))
        << app.errors().at(1).toStdString();
    EXPECT_EQ(settingsShown(form), "keep=on run=10000 bundle=100 com1=on com2=off format=126");
    EXPECT_EQ(form.Edit4->Text(), "0");

    app.stop();
    EXPECT_EQ(app.errors().size(), 2) << "the close tried to write";
    EXPECT_TRUE(QFileInfo(app.dataFolder()).isFile());
    EXPECT_EQ(QFileInfo(app.dataFolder()).size(), 0);
}
