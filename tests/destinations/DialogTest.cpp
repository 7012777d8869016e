// The destination list dialog driven as the operator drives it: typed keys, Enter, clicks
// with Ctrl and Shift; the file checked byte for byte and the ten selectors after each step.

#include "support/ScratchFiles.h"
#include "controls/TBitBtn.h"
#include "controls/TComboBox.h"
#include "controls/TEdit.h"
#include "controls/TListBox.h"
#include "support/MainWindowFixture.h"
#include "support/QtPrinters.h"
#include "support/Typing.h"
#include "ui/ArrowUnit.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Windows-1251 bytes of the Cyrillic names used below.
const QByteArray moskvaLine = "\xCC\xCE\xD1\xCA\xC2\xC0\r\n"_ba; // МОСКВА
const QByteArray tulaLine = "\xD2\xD3\xCB\xC0\r\n"_ba;           // ТУЛА

// The program must have been started before, since the dialog belongs to it. EXPECT is used
// because ASSERT cannot stand in a function that returns a value.
TForm3 &showDialog(MainWindowFixture &app)
{
    TForm3 &dialog = *app.program().Form3;
    dialog.show();
    dialog.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    return dialog;
}

// The row must exist. Item rectangles are in viewport coordinates, so the click goes to the
// viewport; the modifiers decide whether it replaces, adds to or extends the selection.
void clickName(TListBox *list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualItemRect(list->item(row)).center());
}

QStringList selectedNames(TListBox *list)
{
    QStringList names;
    for (int row : list->SelectedIndexes())
        names << list->item(row)->text();
    return names;
}

// Empty when every selector offers exactly `names` and none has a choice.
QString selectorsNotHolding(TForm1 &form, const QStringList &names)
{
    // Faults are gathered as text instead of a yes or no, so a failed comparison with "" names
    // each wrong row, counted from 1, with its entries and choice.
    QString faults;
    for (int row = 0; row < 10; ++row) {
        const TComboBox *selector = form.RowSelector[row];
        if (selector->Items() != names || selector->ItemIndex() != -1)
            faults += u"row %1: [%2] choice %3; "_s.arg(row + 1).arg(selector->Items().join(',')).arg(selector->ItemIndex());
    }
    return faults;
}

// The operator's choice of the first name, by keyboard, which runs the enable chain.
void chooseFirstName(TForm1 &form, int row)
{
    // Down moves a selector without a choice to its first name. Choosing in one row opens the
    // next, so callers have to go from the top row downwards.
    QTest::keyClick(form.RowSelector[row], Qt::Key_Down);
}

// Everything of the rows a selector reload must leave alone.
QString rowsApartFromChoices(TForm1 &form)
{
    // Puts enabled state, quantity, completion colour and both totals into one string, so a single
    // comparison before and after shows any side effect.
    QString state;
    for (int row = 0; row < 10; ++row) {
        state += u"%1:%2/%3/%4 "_s.arg(row + 1)
                     .arg(form.RowSelector[row]->isEnabled() ? "on" : "off")
                     .arg(form.RowQuantity[row]->Text())
                     .arg(form.RowQuantity[row]->Color() == TColor::clLime ? "done" : "pending");
    }
    return state + u"total %1 difference %2"_s.arg(form.Edit20->Text(), form.Edit9->Text());
}

QDateTime modificationTime(const QString &path)
{
    return QFileInfo(path).fileTime(QFileDevice::FileModificationTime);
}

// Puts the file's time far back, so any rewrite shows.
void ageFile(const QString &path)
{
    QFile file(path);
    // ReadWrite opens the file without emptying it, and setFileTime() needs it open. The content
    // stays as it was; only the time changes.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC),
                                 QFileDevice::FileModificationTime));
}

} // namespace

TEST(DestinationsDialog, FirstStartShowsAnEmptyListOverAnEmptyFile)
{
    MainWindowFixture app;
    TForm1 &form = app.start();
    TForm3 &dialog = showDialog(app);
    EXPECT_EQ(dialog.ListBox1->count(), 0);
    // The file was not there before the start, so the program has made it.
    EXPECT_EQ(app.readDataFile("arrow.ini"), QByteArray());
    EXPECT_EQ(selectorsNotHolding(form, {}), "");
    EXPECT_EQ(QApplication::focusWidget(), dialog.Edit1);
}

TEST(DestinationsDialog, TypedLowerCaseCyrillicIsAddedUpperCaseByEnter)
{
    MainWindowFixture app;
    app.writeDataFile("arrow.ini", moskvaLine);
    TForm1 &form = app.start();
    // Gives the first selector a choice, so that the check for "no choice" after the reload has
    // something to prove.
    chooseFirstName(form, 0);
    TForm3 &dialog = showDialog(app);

    typeText(dialog.Edit1, "тула");
    // The upper case is already there while typing, before Enter stores the name.
    EXPECT_EQ(dialog.Edit1->Text(), "ТУЛА");
    QTest::keyClick(dialog.Edit1, Qt::Key_Return);

    EXPECT_EQ(app.errors(), QStringList());
    EXPECT_EQ(dialog.ListBox1->Items(), (QStringList{"МОСКВА", "ТУЛА"}));
    EXPECT_EQ(dialog.Edit1->Text(), "");
    EXPECT_EQ(app.readDataFile("arrow.ini"), moskvaLine + tulaLine);
    EXPECT_EQ(selectorsNotHolding(form, {"МОСКВА", "ТУЛА"}), "");
    EXPECT_EQ(QApplication::focusWidget(), dialog.Edit1);
}

TEST(DestinationsDialog, EnterInTheNamesListAddsToo)
{
    MainWindowFixture app;
    app.writeDataFile("arrow.ini", "A\r\n");
    TForm1 &form = app.start();
    TForm3 &dialog = showDialog(app);
    typeText(dialog.Edit1, "b");
    // The click takes the focus out of the name field but leaves the typed "b" in it, so Enter in
    // the list still has a name to add.
    clickName(dialog.ListBox1, 0);
    ASSERT_EQ(QApplication::focusWidget(), dialog.ListBox1);
    QTest::keyClick(dialog.ListBox1, Qt::Key_Return);

    EXPECT_EQ(app.readDataFile("arrow.ini"), "A\r\nB\r\n"_ba);
    EXPECT_EQ(selectorsNotHolding(form, {"A", "B"}), "");
    // A successful add sends the focus back to the name field, ready for the next name.
    EXPECT_EQ(QApplication::focusWidget(), dialog.Edit1);
}

TEST(DestinationsDialog, ANameAddedTwiceStandsTwiceInListFileAndSelectors)
{
    MainWindowFixture app;
    app.writeDataFile("arrow.ini", tulaLine);
    TForm1 &form = app.start();
    TForm3 &dialog = showDialog(app);
    typeText(dialog.Edit1, "ТУЛА");
    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);

    // Names are not made unique: list, file and selectors each keep both entries in the same
    // order.
    EXPECT_EQ(dialog.ListBox1->Items(), (QStringList{"ТУЛА", "ТУЛА"}));
    EXPECT_EQ(app.readDataFile("arrow.ini"), tulaLine + tulaLine);
    EXPECT_EQ(selectorsNotHolding(form, {"ТУЛА", "ТУЛА"}), "");
}

TEST(DestinationsDialog, AddWithAnEmptyNameWritesNothingAndKeepsChoicesAndFocus)
{
    MainWindowFixture app;
    app.writeDataFile("arrow.ini", "A\r\nB\r\n");
    TForm1 &form = app.start();
    chooseFirstName(form, 0);
    chooseFirstName(form, 1);
    // Rewriting the same names would leave the bytes equal, so the old time is what shows that
    // nothing was written.
    ageFile(app.destinationsFile());
    const QDateTime written = modificationTime(app.destinationsFile());
    TForm3 &dialog = showDialog(app);
    clickName(dialog.ListBox1, 1);

    // Both ways of adding are tried with an empty name field: Enter in the list, then the button.
    QTest::keyClick(dialog.ListBox1, Qt::Key_Return);
    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);

    EXPECT_EQ(modificationTime(app.destinationsFile()), written);
    EXPECT_EQ(app.readDataFile("arrow.ini"), "A\r\nB\r\n"_ba);
    EXPECT_EQ(dialog.ListBox1->Items(), (QStringList{"A", "B"}));
    // A reload would have cleared the choices, so their survival shows that the selectors were
    // left alone.
    EXPECT_EQ(form.RowSelector[0]->ItemIndex(), 0);
    EXPECT_EQ(form.RowSelector[1]->ItemIndex(), 0);
    EXPECT_EQ(app.errors(), QStringList());
}

TEST(DestinationsDialog, EmptyAddFromTheNamesListLeavesTheFocusThere)
{
    MainWindowFixture app;
    app.writeDataFile("arrow.ini", "A\r\n");
    app.start();
    TForm3 &dialog = showDialog(app);
    clickName(dialog.ListBox1, 0);
    QTest::keyClick(dialog.ListBox1, Qt::Key_Return);
    // Only an add that stores something moves the focus to the name field.
    EXPECT_EQ(QApplication::focusWidget(), dialog.ListBox1);
}

TEST(DestinationsDialog, TheThirtyFirstCharacterCannotBeTyped)
{
    MainWindowFixture app;
    app.start();
    TForm3 &dialog = showDialog(app);
    // 31 letters are typed and the last one is missing. The limit counts characters, not bytes:
    // the 30 that are kept would take 60 bytes in UTF-8.
    typeText(dialog.Edit1, "абвгдеёжзийклмнопрстуфхцчшщъыэя");
    EXPECT_EQ(dialog.Edit1->Text(), "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЭ");
}

TEST(DestinationsDialog, DeleteRemovesCtrlAndShiftSelectionsAndSelectsOneRemainingName)
{
    MainWindowFixture app;
    app.writeDataFile("arrow.ini", "A\r\nB\r\nC\r\nD\r\nE\r\n");
    TForm1 &form = app.start();
    TForm3 &dialog = showDialog(app);

    clickName(dialog.ListBox1, 1);
    // The rows are not adjacent, so the deletion has to allow for rows moving up. Once B at row 1
    // is gone, row 3 holds E and no longer D.
    clickName(dialog.ListBox1, 3, Qt::ControlModifier);
    ASSERT_EQ(selectedNames(dialog.ListBox1), (QStringList{"B", "D"}));
    QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton);

    EXPECT_EQ(dialog.ListBox1->Items(), (QStringList{"A", "C", "E"}));
    EXPECT_EQ(app.readDataFile("arrow.ini"), "A\r\nC\r\nE\r\n"_ba);
    EXPECT_EQ(selectorsNotHolding(form, {"A", "C", "E"}), "");
    EXPECT_EQ(QApplication::focusWidget(), dialog.ListBox1);
    // One name stays selected after a delete. Which one is left open here, as the plain click that
    // follows replaces the selection anyway.
    EXPECT_EQ(selectedNames(dialog.ListBox1).size(), 1);

    clickName(dialog.ListBox1, 0);
    // Shift extends from the row clicked before, so rows 0 and 1 are taken: A and C.
    clickName(dialog.ListBox1, 1, Qt::ShiftModifier);
    ASSERT_EQ(selectedNames(dialog.ListBox1), (QStringList{"A", "C"}));
    QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton);

    EXPECT_EQ(app.readDataFile("arrow.ini"), "E\r\n"_ba);
    EXPECT_EQ(selectorsNotHolding(form, {"E"}), "");
    // With a single name left there is only one to select, so here it can be named.
    EXPECT_EQ(selectedNames(dialog.ListBox1), QStringList{"E"});
    EXPECT_EQ(app.errors(), QStringList());
}

TEST(DestinationsDialog, DeleteOfAllNamesEmptiesTheFileAndFocusesTheNameField)
{
    MainWindowFixture app;
    app.writeDataFile("arrow.ini", moskvaLine + tulaLine);
    TForm1 &form = app.start();
    TForm3 &dialog = showDialog(app);
    clickName(dialog.ListBox1, 0);
    clickName(dialog.ListBox1, 1, Qt::ShiftModifier);
    QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton);

    EXPECT_EQ(dialog.ListBox1->count(), 0);
    EXPECT_EQ(app.readDataFile("arrow.ini"), QByteArray());
    // The file is emptied but not removed.
    EXPECT_TRUE(QFileInfo(app.destinationsFile()).isFile());
    EXPECT_EQ(selectorsNotHolding(form, {}), "");
    // No name is left to select, so the focus goes to the name field instead of the list.
    EXPECT_EQ(QApplication::focusWidget(), dialog.Edit1);
}

TEST(DestinationsDialog, DeleteWithNothingSelectedRewritesTheFileAndClearsEveryChoice)
{
    MainWindowFixture app;
    // Bare LF line ends, a blank line and no end after the last name: bytes that a rewrite is
    // bound to change.
    app.writeDataFile("arrow.ini", "A\n\nB");
    TForm1 &form = app.start();
    for (int row = 0; row < 3; ++row)
        chooseFirstName(form, row);
    ageFile(app.destinationsFile());
    const QDateTime aged = modificationTime(app.destinationsFile());
    TForm3 &dialog = showDialog(app);
    // Showing the dialog selects nothing by itself, so the delete button really starts from an
    // empty selection.
    ASSERT_EQ(selectedNames(dialog.ListBox1), QStringList());
    QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton);

    EXPECT_NE(modificationTime(app.destinationsFile()), aged);
    // Read as three names and written back with CR LF after each, the blank one included.
    EXPECT_EQ(app.readDataFile("arrow.ini"), "A\r\n\r\nB\r\n"_ba);
    // The blank name is offered as an entry like any other, and the three choices made above are
    // gone although no name was removed.
    EXPECT_EQ(selectorsNotHolding(form, {"A", "", "B"}), "");
    EXPECT_EQ(selectedNames(dialog.ListBox1).size(), 1);
    EXPECT_EQ(app.errors(), QStringList());
}

TEST(DestinationsDialog, ReloadClearsEveryChoiceButRunsNoChangeHandlerAndKeepsTheRows)
{
    MainWindowFixture app;
    app.writeDataFile("arrow.ini", "A\r\nB\r\n");
    TForm1 &form = app.start();
    // Three choices open rows 1 to 4 and leave row 5 closed, which the assertions below make sure
    // of.
    for (int row = 0; row < 3; ++row)
        chooseFirstName(form, row);
    form.RowQuantity[0]->SetText("100");
    form.RowQuantity[1]->SetText("250");
    form.RowQuantity[3]->SetText("7");
    // A count of 120 passes the 100 of row 1 and turns it lime, but not the 250 of row 2, so the
    // state to be kept holds both a finished and a pending row.
    form.Edit2->SetText("120");
    ASSERT_EQ(form.RowQuantity[0]->Color(), TColor::clLime);
    const QString before = rowsApartFromChoices(form);
    ASSERT_TRUE(form.RowSelector[3]->isEnabled());
    ASSERT_FALSE(form.RowSelector[4]->isEnabled());

    TForm3 &dialog = showDialog(app);
    typeText(dialog.Edit1, "c");
    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);

    EXPECT_EQ(selectorsNotHolding(form, {"A", "B", "C"}), "");
    // Had the enable chain run without choices, rows 2 to 4 would be closed now.
    EXPECT_EQ(rowsApartFromChoices(form), before);
    // With no choice left, the next count completes nothing and leaves the difference.
    const QString difference = form.Edit9->Text();
    // 900 is more than 100 and 250 together, so a row that stays pending is held back by its
    // missing choice and not by a low count.
    form.Edit2->SetText("900");
    EXPECT_EQ(rowsApartFromChoices(form), before);
    EXPECT_EQ(form.Edit9->Text(), difference);
    EXPECT_EQ(app.errors(), QStringList());
}

// A folder in place of arrow.ini is the one unreadable file that holds as root: it exists,
// and opening it for reading fails. Stored names must not be replaced by the empty list the
// dialog started with; what the operator typed must not be lost either.
TEST(DestinationsDialog, UnreadableFileIsNeverReplacedAndIsReadAgainOnceItCanBe)
{
    MainWindowFixture app;
    QDir().mkpath(app.destinationsFile());
    // With a file inside, the test can also tell that the folder's content was not touched.
    app.writeDataFile("arrow.ini/keep", "x");
    TForm1 &form = app.start();
    // Only the start of the message is compared; what follows the file name is left open.
    const QString cannotOpen = u"Cannot open file \"%1\". "_s.arg(app.destinationsFile());
    ASSERT_EQ(app.errors().size(), 1);
    EXPECT_TRUE(app.errors().at(0).startsWith(cannotOpen)) << app.errors().at(0).toStdString();

    TForm3 &dialog = showDialog(app);
    EXPECT_EQ(dialog.ListBox1->count(), 0);
    typeText(dialog.Edit1, "тула");
    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    // Add and delete both try to read the stored names first, and each reports its own failure,
    // which with the one from the start makes three.
    QTest::mouseClick(dialog.BitBtn2, Qt::LeftButton);

    ASSERT_EQ(app.errors().size(), 3);
    EXPECT_TRUE(app.errors().at(1).startsWith(cannotOpen)) << app.errors().at(1).toStdString();
    EXPECT_TRUE(app.errors().at(2).startsWith(cannotOpen)) << app.errors().at(2).toStdString();
    EXPECT_TRUE(QFileInfo(app.destinationsFile()).isDir());
    EXPECT_EQ(app.readDataFile("arrow.ini/keep"), "x");
    EXPECT_EQ(dialog.ListBox1->count(), 0);
    // The name field is cleared only after an add that worked, so the operator need not type the
    // name again.
    EXPECT_EQ(dialog.Edit1->Text(), "ТУЛА");

    // The stored names become readable again: the next add starts from them.
    ASSERT_TRUE(QDir(app.destinationsFile()).removeRecursively());
    app.writeDataFile("arrow.ini", moskvaLine);
    // Nothing is typed anew: the button adds the "ТУЛА" still in the field. МОСКВА is read from
    // the file first and so stands before it.
    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);

    EXPECT_EQ(app.errors().size(), 3);
    EXPECT_EQ(dialog.ListBox1->Items(), (QStringList{"МОСКВА", "ТУЛА"}));
    EXPECT_EQ(app.readDataFile("arrow.ini"), moskvaLine + tulaLine);
    EXPECT_EQ(selectorsNotHolding(form, {"МОСКВА", "ТУЛА"}), "");
}

// Once the unreadable file is gone there is nothing left to protect: the dialog works again.
TEST(DestinationsDialog, AnUnreadableFileThatIsRemovedNoLongerBlocksTheDialog)
{
    MainWindowFixture app;
    QDir().mkpath(app.destinationsFile());
    app.writeDataFile("arrow.ini/keep", "x");
    TForm1 &form = app.start();
    ASSERT_EQ(app.errors().size(), 1);

    TForm3 &dialog = showDialog(app);
    // The folder goes away before any button is pressed, so the first add already finds nothing to
    // recover and starts from an empty list.
    ASSERT_TRUE(QDir(app.destinationsFile()).removeRecursively());
    typeText(dialog.Edit1, "тула");
    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);

    EXPECT_EQ(app.errors().size(), 1);
    EXPECT_EQ(dialog.ListBox1->Items(), QStringList{"ТУЛА"});
    EXPECT_EQ(app.readDataFile("arrow.ini"), tulaLine);
    // Only the error from the start remains, and the new name reaches the selectors as in a normal
    // add.
    EXPECT_EQ(selectorsNotHolding(form, {"ТУЛА"}), "");
}

TEST(DestinationsDialog, AddOnAFullDiskKeepsTheFileAndTheSelectorsAndTheNextAddWritesAll)
{
    // Declared before app, so it is destroyed after it and the program is gone by the time the
    // disk is.
    ScratchTmpfs disk(64 * 1024);
    if (!disk.isMounted())
        GTEST_SKIP() << "cannot mount a tmpfs here (" << disk.failure().toStdString() << "); a full disk needs one";
    MainWindowFixture app;
    // The data folder becomes a link to the small disk. This has to come before the first
    // writeDataFile(), so that arrow.ini ends up there.
    ASSERT_TRUE(QFile::link(disk.path(), app.dataFolder()));
    app.writeDataFile("arrow.ini", "A\r\n");
    TForm1 &form = app.start();
    chooseFirstName(form, 0);
    TForm3 &dialog = showDialog(app);
    // The disk is filled only now, because writing arrow.ini and starting the program need some
    // room.
    ASSERT_TRUE(disk.fillUp());

    typeText(dialog.Edit1, "b");
    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);

    EXPECT_EQ(app.errors(), QStringList{"Stream write error"});
    // The failed write leaves the stored bytes whole, neither cut short nor empty.
    EXPECT_EQ(app.readDataFile("arrow.ini"), "A\r\n"_ba);
    // The list takes the new name before the file is written, while the selectors are reloaded
    // only after a successful write. They therefore still offer A alone, with its choice.
    EXPECT_EQ(dialog.ListBox1->Items(), (QStringList{"A", "B"}));
    EXPECT_EQ(form.RowSelector[0]->Items(), QStringList{"A"});
    EXPECT_EQ(form.RowSelector[0]->ItemIndex(), 0);

    ASSERT_TRUE(QFile::remove(disk.path() + "/filler"));
    typeText(dialog.Edit1, "c");
    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    // The whole list is written each time, so B, which failed before, is stored together with C.
    EXPECT_EQ(app.readDataFile("arrow.ini"), "A\r\nB\r\nC\r\n"_ba);
    EXPECT_EQ(selectorsNotHolding(form, {"A", "B", "C"}), "");
    EXPECT_EQ(app.errors().size(), 1);
}
