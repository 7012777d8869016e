// The destination list dialog driven as the operator drives it: typed keys, Enter, clicks
// with Ctrl and Shift; the file checked byte for byte and the ten selectors after each step.

#include "controls/Colour.h"
#include "controls/NamesList.h"
#include "controls/Selector.h"
#include "controls/TextField.h"
#include "run/RunModel.h"
#include "support/QtPrinters.h"
#include "support/ScratchFiles.h"
#include "support/Typing.h"
#include "testkit/ProgramHarness.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>
#include <stdexcept>

namespace dravo {

using namespace Qt::StringLiterals;

namespace {

// Windows-1251 bytes of the Cyrillic names used below.
const QByteArray moskvaLine = "\xCC\xCE\xD1\xCA\xC2\xC0\r\n"_ba; // МОСКВА
// Each constant is one whole line of arrow.ini with its CR LF, so moskvaLine + tulaLine is the
// exact content of a file with those two names. One byte stands for one letter: ТУЛА takes four
// bytes and the line end two.
const QByteArray tulaLine = "\xD2\xD3\xCB\xC0\r\n"_ba;           // ТУЛА

// The destination selector of row 0..9.
Selector &rowSelector(ProgramHarness &app, int row)
{
    // The tests count rows from 0 and the harness counts its controls from 1: row 0 is
    // destinationSelector(1), row 9 is destinationSelector(10).
    return app.destinationSelector(row + 1);
}

// The quantity field of row 0..9.
TextField &rowQuantity(ProgramHarness &app, int row)
{
    return app.quantityField(row + 1);
}

template <typename T>
T &dialogControl(QDialog &dialog, const char *objectName)
{
    // The type is part of the search, so a control with the right name but another class counts as
    // not found. Throwing lets the function return a reference; gtest reports the exception as a
    // failure of the calling test.
    T *found = dialog.findChild<T *>(QLatin1String(objectName));
    if (!found)
        throw std::runtime_error(std::string("no dialog control named ") + objectName);
    return *found;
}

// The dialog's controls by what the operator uses them for.
struct ListDialog
{
    // Only references are held, so the struct is good only while the dialog lives. The tests
    // declare it after their ProgramHarness for that reason.
    QDialog &window;
    NamesList &names;
    TextField &nameField;
    QPushButton &addButton;
    QPushButton &deleteButton;
};

ListDialog showDialog(ProgramHarness &app)
{
    QDialog &dialog = app.destinationsDialog();
    dialog.show();
    dialog.activateWindow();
    // The focus checks need an active window: QApplication::focusWidget() is null while no window
    // of the program is active.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // Edit1 is looked up as a plain QLineEdit and TextField::of() gives the program's field for
    // it. A null result stops the test here, before it can be dereferenced below.
    TextField *nameField = TextField::of(&dialogControl<QLineEdit>(dialog, "Edit1"));
    if (!nameField)
        throw std::runtime_error("the dialog's name field is no program field");
    return {dialog, dialogControl<NamesList>(dialog, "ListBox1"), *nameField,
            dialogControl<QPushButton>(dialog, "BitBtn1"), dialogControl<QPushButton>(dialog, "BitBtn2")};
}

void clickName(NamesList &list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The view takes the mouse on its viewport, and visualItemRect() answers in the viewport's
    // coordinates, so the click must go there and not to the list itself. The row must exist,
    // since item() gives null for any other.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers, list.visualItemRect(list.item(row)).center());
}

QStringList selectedNames(const NamesList &list)
{
    QStringList names;
    // Names come out in the order selectedRows() gives the rows, and callers compare whole lists,
    // so that order counts.
    for (int row : list.selectedRows())
        names << list.item(row)->text();
    return names;
}

const QWidget *focused()
{
    return QApplication::focusWidget();
}

// Empty when every selector offers exactly `names` and none has a choice.
QString selectorsNotHolding(ProgramHarness &app, const QStringList &names)
{
    // Faults are gathered in one string so that a single comparison with "" names each wrong
    // selector. With names A and B, a third row that kept its first choice adds "row 3: [A,B]
    // choice 0; ".
    QString faults;
    for (int row = 0; row < 10; ++row) {
        const Selector &selector = rowSelector(app, row);
        if (selector.items() != names || selector.hasChoice())
            faults += u"row %1: [%2] choice %3; "_s.arg(row + 1).arg(selector.items().join(',')).arg(selector.position());
    }
    return faults;
}

// The operator's choice of the first name, by keyboard, which runs the enable chain.
void chooseFirstName(ProgramHarness &app, int row)
{
    // Down takes position 0 only on a selector without a choice; on one that has a choice it would
    // move on to the next name. A disabled widget ignores keys, so callers go from row 0
    // downwards, each choice opening the next row.
    QTest::keyClick(&rowSelector(app, row), Qt::Key_Down);
}

// Everything of the rows a selector reload must leave alone.
QString rowsApartFromChoices(ProgramHarness &app)
{
    QString state;
    // One string holds it all, so two calls compare in one check. An open first row with 100 on
    // lime reads "1:on/100/done ". The choice itself is left out because a reload clears it.
    for (int row = 0; row < 10; ++row) {
        const TextField &quantity = rowQuantity(app, row);
        state += u"%1:%2/%3/%4 "_s.arg(row + 1)
                     .arg(rowSelector(app, row).isEnabled() ? "on" : "off")
                     .arg(quantity.text())
                     .arg(quantity.background() == Colour::Lime ? "done" : "pending");
    }
    return state + u"total %1 difference %2"_s.arg(app.totalField().text(), app.differenceField().text());
}

QDateTime modificationTime(const QString &path)
{
    return QFileInfo(path).fileTime(QFileDevice::FileModificationTime);
}

// Puts the file's time far back, so any rewrite shows.
void ageFile(const QString &path)
{
    // setFileTime() needs an open file, and WriteOnly would truncate it, so it is opened for
    // reading and writing. A failed ASSERT leaves only this function; the calling test goes on.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC),
                                 QFileDevice::FileModificationTime));
}

} // namespace

// No arrow.ini is prepared before start(), so this covers a program that has no stored names at
// all.
TEST(DestinationsDialog, FirstStartShowsAnEmptyListOverAnEmptyFile)
{
    ProgramHarness app;
    app.start();
    ListDialog dialog = showDialog(app);
    EXPECT_EQ(dialog.names.count(), 0);
    EXPECT_EQ(app.readDataFile("arrow.ini"), QByteArray());
    EXPECT_EQ(selectorsNotHolding(app, {}), "");
    EXPECT_EQ(focused(), dialog.nameField.widget());
}

TEST(DestinationsDialog, TypedLowerCaseCyrillicIsAddedUpperCaseByEnter)
{
    ProgramHarness app;
    app.writeDataFile("arrow.ini", moskvaLine);
    app.start();
    // A choice is made before the add so that there is one to lose: selectorsNotHolding() below
    // then proves that the reload cleared it.
    chooseFirstName(app, 0);
    ListDialog dialog = showDialog(app);

    typeText(dialog.nameField.widget(), "тула");
    // Checked before Enter is pressed, so the upper case comes from the field while typing and not
    // from the add.
    EXPECT_EQ(dialog.nameField.text(), "ТУЛА");
    QTest::keyClick(dialog.nameField.widget(), Qt::Key_Return);

    EXPECT_EQ(app.errorBoxes(), QStringList());
    EXPECT_EQ(dialog.names.names(), (QStringList{"МОСКВА", "ТУЛА"}));
    EXPECT_EQ(dialog.nameField.text(), "");
    EXPECT_EQ(app.readDataFile("arrow.ini"), moskvaLine + tulaLine);
    EXPECT_EQ(selectorsNotHolding(app, {"МОСКВА", "ТУЛА"}), "");
    EXPECT_EQ(focused(), dialog.nameField.widget());
}

TEST(DestinationsDialog, EnterInTheNamesListAddsToo)
{
    ProgramHarness app;
    app.writeDataFile("arrow.ini", "A\r\n");
    app.start();
    ListDialog dialog = showDialog(app);
    typeText(dialog.nameField.widget(), "b");
    clickName(dialog.names, 0);
    // The focus has to be on the list before Enter, or the last check could not show that a
    // successful add moves it back to the name field.
    ASSERT_EQ(focused(), &dialog.names);
    QTest::keyClick(&dialog.names, Qt::Key_Return);

    EXPECT_EQ(app.readDataFile("arrow.ini"), "A\r\nB\r\n"_ba);
    EXPECT_EQ(selectorsNotHolding(app, {"A", "B"}), "");
    EXPECT_EQ(focused(), dialog.nameField.widget());
}

TEST(DestinationsDialog, ANameAddedTwiceStandsTwiceInListFileAndSelectors)
{
    ProgramHarness app;
    app.writeDataFile("arrow.ini", tulaLine);
    app.start();
    ListDialog dialog = showDialog(app);
    // A duplicate is kept, neither refused nor merged, so no code may treat a name as a unique key
    // to its row.
    typeText(dialog.nameField.widget(), "ТУЛА");
    QTest::mouseClick(&dialog.addButton, Qt::LeftButton);

    EXPECT_EQ(dialog.names.names(), (QStringList{"ТУЛА", "ТУЛА"}));
    EXPECT_EQ(app.readDataFile("arrow.ini"), tulaLine + tulaLine);
    EXPECT_EQ(selectorsNotHolding(app, {"ТУЛА", "ТУЛА"}), "");
}

TEST(DestinationsDialog, AddWithAnEmptyNameWritesNothingAndKeepsChoicesAndFocus)
{
    ProgramHarness app;
    app.writeDataFile("arrow.ini", "A\r\nB\r\n");
    app.start();
    chooseFirstName(app, 0);
    chooseFirstName(app, 1);
    const QString file = app.dataFolder().destinationsFile();
    // A rewrite with the same bytes cannot be seen in the content, so the file's time is set back
    // first. The value is read back from the disk, so any rounding by the file system is already
    // in it.
    ageFile(file);
    const QDateTime written = modificationTime(file);
    ListDialog dialog = showDialog(app);
    // Nothing is typed; the click only moves the focus to the list. Enter there and then the
    // button try both ways of adding with an empty name.
    clickName(dialog.names, 1);

    QTest::keyClick(&dialog.names, Qt::Key_Return);
    QTest::mouseClick(&dialog.addButton, Qt::LeftButton);

    EXPECT_EQ(modificationTime(file), written);
    EXPECT_EQ(app.readDataFile("arrow.ini"), "A\r\nB\r\n"_ba);
    EXPECT_EQ(dialog.names.names(), (QStringList{"A", "B"}));
    // Choices still at position 0 show that the selectors were not reloaded, since a reload clears
    // them.
    EXPECT_EQ(rowSelector(app, 0).position(), 0);
    EXPECT_EQ(rowSelector(app, 1).position(), 0);
    EXPECT_EQ(app.errorBoxes(), QStringList());
}

TEST(DestinationsDialog, EmptyAddFromTheNamesListLeavesTheFocusThere)
{
    ProgramHarness app;
    app.writeDataFile("arrow.ini", "A\r\n");
    app.start();
    ListDialog dialog = showDialog(app);
    clickName(dialog.names, 0);
    // A successful add from the list sends the focus to the name field; an empty one must leave it
    // where the operator was.
    QTest::keyClick(&dialog.names, Qt::Key_Return);
    EXPECT_EQ(focused(), &dialog.names);
}

TEST(DestinationsDialog, TheThirtyFirstCharacterCannotBeTyped)
{
    ProgramHarness app;
    app.start();
    ListDialog dialog = showDialog(app);
    // The string has 31 letters, the alphabet without ь and ю. The field takes 30, so the last
    // one, я, is missing from the text expected below.
    typeText(dialog.nameField.widget(), "абвгдеёжзийклмнопрстуфхцчшщъыэя");
    EXPECT_EQ(dialog.nameField.text(), "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЭ");
}

TEST(DestinationsDialog, DeleteRemovesCtrlAndShiftSelectionsAndSelectsOneRemainingName)
{
    ProgramHarness app;
    app.writeDataFile("arrow.ini", "A\r\nB\r\nC\r\nD\r\nE\r\n");
    app.start();
    ListDialog dialog = showDialog(app);

    clickName(dialog.names, 1);
    // Ctrl adds row 3 to row 1 and leaves C between them unselected. The gap matters for the
    // delete: once B is gone from row 1, D stands at row 2 and no longer at row 3.
    clickName(dialog.names, 3, Qt::ControlModifier);
    ASSERT_EQ(selectedNames(dialog.names), (QStringList{"B", "D"}));
    QTest::mouseClick(&dialog.deleteButton, Qt::LeftButton);

    EXPECT_EQ(dialog.names.names(), (QStringList{"A", "C", "E"}));
    EXPECT_EQ(app.readDataFile("arrow.ini"), "A\r\nC\r\nE\r\n"_ba);
    EXPECT_EQ(selectorsNotHolding(app, {"A", "C", "E"}), "");
    EXPECT_EQ(focused(), &dialog.names);
    // Only the number of selected names is fixed here, not which of A, C and E it is.
    EXPECT_EQ(selectedNames(dialog.names).size(), 1);

    // The list is now A, C, E. The plain click replaces the selection left by the delete and gives
    // Shift its starting row, so rows 0 and 1 are taken.
    clickName(dialog.names, 0);
    clickName(dialog.names, 1, Qt::ShiftModifier);
    ASSERT_EQ(selectedNames(dialog.names), (QStringList{"A", "C"}));
    QTest::mouseClick(&dialog.deleteButton, Qt::LeftButton);

    EXPECT_EQ(app.readDataFile("arrow.ini"), "E\r\n"_ba);
    EXPECT_EQ(selectorsNotHolding(app, {"E"}), "");
    // With a single name left there is only one that can be selected, so here the name itself is
    // checked.
    EXPECT_EQ(selectedNames(dialog.names), QStringList{"E"});
    EXPECT_EQ(app.errorBoxes(), QStringList());
}

TEST(DestinationsDialog, DeleteOfAllNamesEmptiesTheFileAndFocusesTheNameField)
{
    ProgramHarness app;
    app.writeDataFile("arrow.ini", moskvaLine + tulaLine);
    app.start();
    ListDialog dialog = showDialog(app);
    clickName(dialog.names, 0);
    clickName(dialog.names, 1, Qt::ShiftModifier);
    QTest::mouseClick(&dialog.deleteButton, Qt::LeftButton);

    EXPECT_EQ(dialog.names.count(), 0);
    EXPECT_EQ(app.readDataFile("arrow.ini"), QByteArray());
    // The file must stay, emptied but not removed, which a comparison with an empty QByteArray
    // does not prove by itself.
    EXPECT_TRUE(QFileInfo(app.dataFolder().destinationsFile()).isFile());
    EXPECT_EQ(selectorsNotHolding(app, {}), "");
    // After a delete that leaves names the focus stays in the list; with none left it goes to the
    // field where the next name is typed.
    EXPECT_EQ(focused(), dialog.nameField.widget());
}

TEST(DestinationsDialog, DeleteWithNothingSelectedRewritesTheFileAndClearsEveryChoice)
{
    ProgramHarness app;
    // Bare LF ends, a blank line and no end after B make a rewrite visible in the bytes: these 4
    // become 8.
    app.writeDataFile("arrow.ini", "A\n\nB");
    app.start();
    for (int row = 0; row < 3; ++row)
        chooseFirstName(app, row);
    const QString file = app.dataFolder().destinationsFile();
    ageFile(file);
    const QDateTime aged = modificationTime(file);
    ListDialog dialog = showDialog(app);
    ASSERT_EQ(selectedNames(dialog.names), QStringList());
    QTest::mouseClick(&dialog.deleteButton, Qt::LeftButton);

    EXPECT_NE(modificationTime(file), aged);
    // Read as three names and written back with CR LF after each, the blank one included.
    EXPECT_EQ(app.readDataFile("arrow.ini"), "A\r\n\r\nB\r\n"_ba);
    EXPECT_EQ(selectorsNotHolding(app, {"A", "", "B"}), "");
    // A delete that removed nothing still ends with one name selected, like one that did.
    EXPECT_EQ(selectedNames(dialog.names).size(), 1);
    EXPECT_EQ(app.errorBoxes(), QStringList());
}

TEST(DestinationsDialog, ReloadClearsEveryChoiceButRunsNoChangeHandlerAndKeepsTheRows)
{
    ProgramHarness app;
    app.writeDataFile("arrow.ini", "A\r\nB\r\n");
    app.start();
    for (int row = 0; row < 3; ++row)
        chooseFirstName(app, row);
    rowQuantity(app, 0).write("100");
    rowQuantity(app, 1).write("250");
    rowQuantity(app, 3).write("7");
    // 120 is past the 100 of row 0, which turns lime, and below the 250 of row 1. The state
    // compared later thus includes a finished row.
    app.runModel().setCount(120);
    ASSERT_EQ(rowQuantity(app, 0).background(), Colour::Lime);
    const QString before = rowsApartFromChoices(app);
    // Choices in rows 0 to 2 open row 3 and no further. Row 3 has to be open here, or the
    // comparison after the add could not show that nothing was closed.
    ASSERT_TRUE(rowSelector(app, 3).isEnabled());
    ASSERT_FALSE(rowSelector(app, 4).isEnabled());

    ListDialog dialog = showDialog(app);
    typeText(dialog.nameField.widget(), "c");
    QTest::mouseClick(&dialog.addButton, Qt::LeftButton);

    EXPECT_EQ(selectorsNotHolding(app, {"A", "B", "C"}), "");
    // Had the enable chain run without choices, rows 2 to 4 would be closed now.
    EXPECT_EQ(rowsApartFromChoices(app), before);
    // With no choice left, the next count completes nothing and leaves the difference.
    const QString difference = app.differenceField().text();
    // 900 is more than 100 + 250 + 7 = 357, so the count is high enough for each quantity entered;
    // only the missing choices keep the rows as they are.
    app.runModel().setCount(900);
    EXPECT_EQ(rowsApartFromChoices(app), before);
    EXPECT_EQ(app.differenceField().text(), difference);
    EXPECT_EQ(app.errorBoxes(), QStringList());
}

// A folder in place of arrow.ini is the one unreadable file that holds as root: it exists,
// and opening it for reading fails. Stored names must not be replaced by the empty list the
// dialog started with; what the operator typed must not be lost either.
TEST(DestinationsDialog, UnreadableFileIsNeverReplacedAndIsReadAgainOnceItCanBe)
{
    ProgramHarness app;
    const QString file = app.dataFolder().destinationsFile();
    // mkpath() makes a folder named arrow.ini where the program expects its file. The file put
    // inside gives it content whose survival can be checked.
    QDir().mkpath(file);
    app.writeDataFile("arrow.ini/keep", "x");
    app.start();
    // A reference to the harness's own list, which grows: the same variable shows 1 error after
    // the start and 3 after the two clicks.
    const QStringList &errors = app.errorBoxes();
    const QString cannotOpen = u"Cannot open file \"%1\". "_s.arg(file);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.at(0).startsWith(cannotOpen)) << errors.at(0).toStdString();

    ListDialog dialog = showDialog(app);
    EXPECT_EQ(dialog.names.count(), 0);
    typeText(dialog.nameField.widget(), "тула");
    QTest::mouseClick(&dialog.addButton, Qt::LeftButton);
    QTest::mouseClick(&dialog.deleteButton, Qt::LeftButton);

    // One error comes from the start, one from the add and one from the delete, so neither click
    // fails in silence.
    ASSERT_EQ(errors.size(), 3);
    EXPECT_TRUE(errors.at(1).startsWith(cannotOpen)) << errors.at(1).toStdString();
    EXPECT_TRUE(errors.at(2).startsWith(cannotOpen)) << errors.at(2).toStdString();
    EXPECT_TRUE(QFileInfo(file).isDir());
    EXPECT_EQ(app.readDataFile("arrow.ini/keep"), "x");
    EXPECT_EQ(dialog.names.count(), 0);
    // The failed add leaves the typed name in the field, and the later click on the add button
    // uses it without any new typing.
    EXPECT_EQ(dialog.nameField.text(), "ТУЛА");

    // The stored names become readable again: the next add starts from them.
    ASSERT_TRUE(QDir(file).removeRecursively());
    app.writeDataFile("arrow.ini", moskvaLine);
    QTest::mouseClick(&dialog.addButton, Qt::LeftButton);

    EXPECT_EQ(errors.size(), 3);
    // МОСКВА stands before ТУЛА, so the add read the file first and put the new name after the
    // stored ones, instead of writing out the empty list the dialog was showing.
    EXPECT_EQ(dialog.names.names(), (QStringList{"МОСКВА", "ТУЛА"}));
    EXPECT_EQ(app.readDataFile("arrow.ini"), moskvaLine + tulaLine);
    EXPECT_EQ(selectorsNotHolding(app, {"МОСКВА", "ТУЛА"}), "");
}

// Once the unreadable file is gone there is nothing left to protect: the dialog works again.
TEST(DestinationsDialog, AnUnreadableFileThatIsRemovedNoLongerBlocksTheDialog)
{
    ProgramHarness app;
    const QString file = app.dataFolder().destinationsFile();
    QDir().mkpath(file);
    app.writeDataFile("arrow.ini/keep", "x");
    app.start();
    ASSERT_EQ(app.errorBoxes().size(), 1);

    ListDialog dialog = showDialog(app);
    // The folder goes only after the dialog is open, so the add meets a path with nothing there,
    // after a start that had failed to read it.
    ASSERT_TRUE(QDir(file).removeRecursively());
    typeText(dialog.nameField.widget(), "тула");
    QTest::mouseClick(&dialog.addButton, Qt::LeftButton);

    EXPECT_EQ(app.errorBoxes().size(), 1);
    EXPECT_EQ(dialog.names.names(), QStringList{"ТУЛА"});
    EXPECT_EQ(app.readDataFile("arrow.ini"), tulaLine);
    EXPECT_EQ(selectorsNotHolding(app, {"ТУЛА"}), "");
}

TEST(DestinationsDialog, AddOnAFullDiskKeepsTheFileAndTheSelectorsAndTheNextAddWritesAll)
{
    // Declared before the harness, so it is destroyed after it and the program's folder stays
    // available to the end.
    ScratchTmpfs disk(64 * 1024);
    if (!disk.isMounted())
        GTEST_SKIP() << "cannot mount a tmpfs here (" << disk.failure().toStdString() << "); a full disk needs one";
    ProgramHarness app;
    // The data folder becomes a link to the small disk, so arrow.ini lands there. This has to come
    // before the first file is written, because link() does not replace an existing path.
    ASSERT_TRUE(QFile::link(disk.path(), app.dataFolder().path()));
    app.writeDataFile("arrow.ini", "A\r\n");
    app.start();
    chooseFirstName(app, 0);
    ListDialog dialog = showDialog(app);
    ASSERT_TRUE(disk.fillUp());

    typeText(dialog.nameField.widget(), "b");
    QTest::mouseClick(&dialog.addButton, Qt::LeftButton);

    EXPECT_EQ(app.errorBoxes(), QStringList{"Stream write error"});
    // The old line is still whole, which it would not be if the file were truncated before a write
    // that fails.
    EXPECT_EQ(app.readDataFile("arrow.ini"), "A\r\n"_ba);
    // From here the dialog and the rest differ: its list keeps the unsaved B, while the selectors
    // still offer only A and keep their choice.
    EXPECT_EQ(dialog.names.names(), (QStringList{"A", "B"}));
    EXPECT_EQ(rowSelector(app, 0).items(), QStringList{"A"});
    EXPECT_EQ(rowSelector(app, 0).position(), 0);

    ASSERT_TRUE(QFile::remove(disk.path() + "/filler"));
    typeText(dialog.nameField.widget(), "c");
    QTest::mouseClick(&dialog.addButton, Qt::LeftButton);
    // B, whose own write failed, arrives together with C: an add writes the whole list, not just
    // the new name.
    EXPECT_EQ(app.readDataFile("arrow.ini"), "A\r\nB\r\nC\r\n"_ba);
    EXPECT_EQ(selectorsNotHolding(app, {"A", "B", "C"}), "");
    EXPECT_EQ(app.errorBoxes().size(), 1);
}

} // namespace dravo
