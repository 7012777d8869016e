/*
 * Checks how the input controls treat what the user does and what code does, and which of the two
 * raises their change events. Text fields are driven by key events and the clipboard through the
 * QLineEdit inside them, the selector by a key on the widget itself, and the menu item by
 * triggering it. Handlers are attached with connectHandler, which keeps an exception thrown in a
 * handler from reaching the code that raised the event.
 */
#include "controls/CheckMenuItem.h"
#include "controls/Selector.h"
#include "controls/TextField.h"
#include "support/QtPrinters.h"
#include "support/Typing.h"
#include "testkit/RecordedErrors.h"
#include "textconv/ErrorRoute.h"
#include "textconv/Exception.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace dravo {

namespace {

// Gives null if the field's widget is not a QLineEdit; the tests use the result without checking.
QLineEdit *lineEdit(TextField &field)
{
    return qobject_cast<QLineEdit *>(field.widget());
}

} // namespace

// Read-only and disabled bind the user, not code, so the writes still go through. The second "5"
// changes nothing and raises nothing, which leaves two events from three writes.
TEST(TextField, WritingFromCodeRaisesChangeOnlyWhenTheTextChanges)
{
    QWidget window;
    TextField field(&window, "Edit");
    field.setReadOnly(true);
    field.setEnabled(false);
    QStringList seen;
    connectHandler(&field, &TextField::changed, &window, [&] { seen << field.text(); });
    field.write("5");
    field.write("5");
    field.write("");
    EXPECT_EQ(seen, QStringList({"5", ""}));
}

// The first write puts an empty text into an empty field, so nothing is seen from it. In the last
// one the inner write runs the whole handler before it returns, so "enter 0" and "leave 0" come
// before the outer call leaves. The outer call then reads the new text as well, hence the second
// "leave 0".
TEST(TextField, ChangeHandlersNest)
{
    QWidget window;
    TextField field(&window, "Edit");
    QStringList seen;
    connectHandler(&field, &TextField::changed, &window, [&] {
        seen << "enter " + field.text();
        // The condition also ends the nesting: the inner call finds "0" and does not write again.
        if (field.text().isEmpty())
            field.write("0");
        seen << "leave " + field.text();
    });
    field.write("");
    field.write("7");
    field.write("");
    EXPECT_EQ(seen, QStringList({"enter 7", "leave 7", "enter ", "enter 0", "leave 0", "leave 0"}));
}

// The exception starts inside the second field's write, which the first field's handler called.
// That handler must still reach its next step, and the message must be recorded once.
TEST(TextField, AnErrorInAChangeHandlerIsShownAndDoesNotReachTheWriter)
{
    RecordedErrors errors;
    QWidget window;
    TextField first(&window, "First");
    TextField second(&window, "Second");
    connectHandler(&second, &TextField::changed, &window, [] { throw Exception("'x' is not a valid integer value"); });
    QStringList steps;
    connectHandler(&first, &TextField::changed, &window, [&] {
        second.write("x");
        steps << "after the write";
    });
    first.write("1");
    EXPECT_EQ(steps, QStringList{"after the write"});
    EXPECT_EQ(errors.messages, QStringList{"'x' is not a valid integer value"});
}

TEST(TextField, LengthLimitCutsTypingAndPastingButNeverTextFromCode)
{
    QWidget window;
    TextField field(&window, "Edit");
    QLineEdit *edit = lineEdit(field);
    field.limitTyping(6);
    window.show();
    edit->setFocus();
    QTest::keyClicks(edit, "12345678");
    EXPECT_EQ(field.text(), "123456");

    field.write("387,3590");
    EXPECT_EQ(field.text(), "387,3590");

    field.write("12");
    // Two of the six places are taken, so four of the eight pasted letters fit.
    edit->setCursorPosition(2);
    QApplication::clipboard()->setText("abcdefgh");
    edit->paste();
    EXPECT_EQ(field.text(), "12abcd");

    // A longer text from code can still be shortened by the user.
    field.write("1234567890");
    edit->setCursorPosition(10);
    // Backspace takes the ten characters to nine, still above the limit of six. Deleting is
    // therefore allowed while the typed letter after it is refused.
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(field.text(), "123456789");
    QTest::keyClick(edit, Qt::Key_A);
    EXPECT_EQ(field.text(), "123456789");
}

TEST(TextField, UpperCaseAppliesToTypedAndPastedLettersIncludingCyrillicButNotToTextFromCode)
{
    QWidget window;
    TextField field(&window, "Edit");
    QLineEdit *edit = lineEdit(field);
    field.typeUpperCase(true);
    window.show();
    edit->setFocus();
    typeText(edit, QString::fromUtf8("abc гд"));
    // Ё lies outside the main run of Cyrillic letters in Unicode, so a conversion by a fixed
    // offset would miss it.
    QApplication::clipboard()->setText(QString::fromUtf8("ёж"));
    edit->paste();
    EXPECT_EQ(field.text(), QString::fromUtf8("ABC ГДЁЖ"));

    field.write(QString::fromUtf8("Юг"));
    EXPECT_EQ(field.text(), QString::fromUtf8("Юг"));
}

TEST(TextField, KeyFilterDropsCharactersAndKeyReleaseRunsForEveryKey)
{
    QWidget window;
    TextField field(&window, "Edit");
    QLineEdit *edit = lineEdit(field);
    // A filter drops a character by setting it to null. Backspace arrives here as character 8 and
    // has to be let through, or the user could not delete.
    field.filterTypedKeys([](QChar &key) {
        if (!key.isDigit() && key != QChar(8))
            key = QChar();
    });
    int releases = 0;
    connectHandler(&field, &TextField::keyReleased, &window, [&] { ++releases; });
    window.show();
    edit->setFocus();
    QTest::keyClicks(edit, "1a2 -,3");
    EXPECT_EQ(field.text(), "123");
    // Left puts the cursor before the 3, Delete removes it, and Backspace then removes the 2.
    QTest::keyClick(edit, Qt::Key_Left);
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(field.text(), "12");
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(field.text(), "1");
    // Seven typed characters, four of them dropped by the filter, and the three editing keys: a
    // dropped key still has its release.
    EXPECT_EQ(releases, 10);
}

TEST(TextField, IsFoundThroughItsLineEdit)
{
    QWidget window;
    auto *field = new TextField(&window, "Edit5");
    QLineEdit *edit = window.findChild<QLineEdit *>("Edit5");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(TextField::of(edit), field);
    QLineEdit plain(&window);
    // A line edit that belongs to no TextField gives null and not a wrong field.
    EXPECT_EQ(TextField::of(&plain), nullptr);
}

TEST(Selector, OnlyTheUsersChoiceRaisesTheChangeEvent)
{
    QWidget window;
    Selector box(&window, "ComboBox");
    int changes = 0;
    connectHandler(&box, &Selector::chosen, &window, [&] { ++changes; });
    box.setItems({"50", "100", "150"});
    EXPECT_EQ(box.position(), -1);
    EXPECT_EQ(box.choice(), "");
    box.choose(1);
    EXPECT_EQ(box.choice(), "100");
    // A position outside the list clears the choice instead of keeping the old one.
    box.choose(7);
    EXPECT_EQ(box.position(), -1);
    box.choose(2);
    // Setting the items drops the choice even when the new list equals the old.
    box.setItems({"50", "100", "150"});
    EXPECT_EQ(box.position(), -1);
    EXPECT_EQ(changes, 0);

    window.show();
    box.setFocus();
    // With nothing chosen, Down goes to the first item. It is the first step made by the user, and
    // so the first event.
    QTest::keyClick(&box, Qt::Key_Down);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(box.choice(), "50");
}

TEST(CheckMenuItem, TheHandlerAloneDecidesTheCheckMark)
{
    CheckMenuItem item(nullptr, "com1port", "COM1");
    // Without a handler the mark must stay off: triggering the item does not toggle it by itself.
    item.trigger();
    EXPECT_FALSE(item.isOn());
    EXPECT_FALSE(item.isChecked());
    QObject::connect(&item, &CheckMenuItem::clicked, [&] { item.setOn(!item.isOn()); });
    item.trigger();
    EXPECT_TRUE(item.isOn());
    EXPECT_TRUE(item.isChecked());
    EXPECT_EQ(item.text(), "COM1");
}

} // namespace dravo
