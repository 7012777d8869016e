#include "controls/TComboBox.h"
#include "controls/TEdit.h"
#include "controls/TMenuItem.h"
#include "support/QtPrinters.h"
#include "support/RecordedErrors.h"
#include "support/Typing.h"
#include "textconv/Exception.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>

TEST(TEdit, WritingFromCodeRaisesChangeOnlyWhenTheTextChanges)
{
    QWidget window;
    TEdit edit(&window, "Edit");
    edit.setReadOnly(true);
    edit.setEnabled(false);
    QStringList seen;
    edit.OnChange = [&] { seen << edit.Text(); };
    edit.SetText("5");
    edit.SetText("5");
    edit.SetText("");
    EXPECT_EQ(seen, QStringList({"5", ""}));
}

TEST(TEdit, ChangeHandlersNest)
{
    QWidget window;
    TEdit edit(&window, "Edit");
    QStringList seen;
    edit.OnChange = [&] {
        seen << "enter " + edit.Text();
        if (edit.Text().isEmpty())
            edit.SetText("0");
        seen << "leave " + edit.Text();
    };
    edit.SetText("");
    edit.SetText("7");
    edit.SetText("");
    EXPECT_EQ(seen, QStringList({"enter 7", "leave 7", "enter ", "enter 0", "leave 0", "leave 0"}));
}

TEST(TEdit, AnErrorInAChangeHandlerIsShownAndDoesNotReachTheWriter)
{
    RecordedErrors errors;
    QWidget window;
    TEdit first(&window, "First");
    TEdit second(&window, "Second");
    second.OnChange = [] { throw Exception("'x' is not a valid integer value"); };
    QStringList steps;
    first.OnChange = [&] {
        second.SetText("x");
        steps << "after the write";
    };
    first.SetText("1");
    EXPECT_EQ(steps, QStringList{"after the write"});
    EXPECT_EQ(errors.messages, QStringList{"'x' is not a valid integer value"});
}

TEST(TEdit, LengthLimitCutsTypingAndPastingButNeverTextFromCode)
{
    QWidget window;
    TEdit edit(&window, "Edit");
    edit.SetMaxLength(6);
    window.show();
    edit.setFocus();
    QTest::keyClicks(&edit, "12345678");
    EXPECT_EQ(edit.Text(), "123456");

    edit.SetText("387,3590");
    EXPECT_EQ(edit.Text(), "387,3590");

    edit.SetText("12");
    edit.setCursorPosition(2);
    QApplication::clipboard()->setText("abcdefgh");
    edit.paste();
    EXPECT_EQ(edit.Text(), "12abcd");

    // A longer text from code can still be shortened by the user.
    edit.SetText("1234567890");
    edit.setCursorPosition(10);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.Text(), "123456789");
    QTest::keyClick(&edit, Qt::Key_A);
    EXPECT_EQ(edit.Text(), "123456789");
}

TEST(TEdit, UpperCaseAppliesToTypedAndPastedLettersIncludingCyrillic)
{
    QWidget window;
    TEdit edit(&window, "Edit");
    edit.SetUpperCase(true);
    window.show();
    edit.setFocus();
    typeText(&edit, QString::fromUtf8("abc гд"));
    QApplication::clipboard()->setText(QString::fromUtf8("ёж"));
    edit.paste();
    EXPECT_EQ(edit.Text(), QString::fromUtf8("ABC ГДЁЖ"));
}

TEST(TEdit, KeyFilterDropsCharactersAndKeyUpRunsForEveryKey)
{
    QWidget window;
    TEdit edit(&window, "Edit");
    edit.OnKeyPress = [](QChar &key) {
        if (!key.isDigit() && key != QChar(8))
            key = QChar();
    };
    int releases = 0;
    edit.OnKeyUp = [&](int) { ++releases; };
    window.show();
    edit.setFocus();
    QTest::keyClicks(&edit, "1a2 -,3");
    EXPECT_EQ(edit.Text(), "123");
    QTest::keyClick(&edit, Qt::Key_Left);
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.Text(), "12");
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.Text(), "1");
    EXPECT_EQ(releases, 10);
}

TEST(TComboBox, OnlyTheUsersChoiceRaisesTheChangeEvent)
{
    QWidget window;
    TComboBox box(&window, "ComboBox");
    int changes = 0;
    box.OnChange = [&] { ++changes; };
    box.SetItems({"50", "100", "150"});
    EXPECT_EQ(box.ItemIndex(), -1);
    EXPECT_EQ(box.Text(), "");
    box.SetItemIndex(1);
    EXPECT_EQ(box.Text(), "100");
    box.SetItemIndex(7);
    EXPECT_EQ(box.ItemIndex(), -1);
    box.SetItemIndex(2);
    box.SetItems({"50", "100", "150"});
    EXPECT_EQ(box.ItemIndex(), -1);
    EXPECT_EQ(changes, 0);

    window.show();
    box.setFocus();
    QTest::keyClick(&box, Qt::Key_Down);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(box.Text(), "50");
}

TEST(TMenuItem, TheHandlerAloneDecidesTheCheckMark)
{
    TMenuItem item(nullptr, "com1port", "COM1", true);
    item.OnClick = [] {};
    item.trigger();
    EXPECT_FALSE(item.Checked());
    EXPECT_FALSE(item.isChecked());
    item.OnClick = [&] { item.SetChecked(!item.Checked()); };
    item.trigger();
    EXPECT_TRUE(item.isChecked());
    EXPECT_EQ(item.text(), "COM1");
}
