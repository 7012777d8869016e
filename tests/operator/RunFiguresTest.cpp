// Bundles, remainder and remaining copies as the operator drives them: typed keys in the run
// field, the bundle size chosen with the mouse or the keyboard, the count written by the program.
#include "controls/Selector.h"
#include "controls/TextField.h"
#include "run/RunModel.h"
#include "support/QtPrinters.h"
#include "support/Typing.h"
#include "testkit/ProgramHarness.h"
#include "textconv/ErrorRoute.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace dravo {

namespace {

enum class Choice { Mouse, Keyboard };

// What the operator reads off the window: the three figures and the remaining field's state.
struct Figures
{
    QString bundles;
    QString remainder;
    QString remaining;
    QString state; // "normal", "warning", or the odd colours found

    bool operator==(const Figures &) const = default;
};

void PrintTo(const Figures &f, std::ostream *os)
{
    *os << "{bundles " << f.bundles.toStdString() << ", remainder " << f.remainder.toStdString()
        << ", remaining " << f.remaining.toStdString() << ", " << f.state.toStdString() << '}';
}

QString remainingState(const TextField &remaining)
{
    const QPalette shown = remaining.widget()->palette();
    const QColor text = shown.color(QPalette::Text);
    const QColor background = shown.color(QPalette::Base);
    if (remaining.background() == Colour::InfoBackground && background == toQColor(Colour::InfoBackground)
        && text == toQColor(Colour::Blue))
        return "normal";
    if (remaining.background() == Colour::Red && background == toQColor(Colour::Red)
        && text == toQColor(Colour::Yellow))
        return "warning";
    return text.name() + " on " + background.name();
}

// The line edit the operator types into; pasting needs it.
QLineEdit *editOf(const TextField &field)
{
    return qobject_cast<QLineEdit *>(field.widget());
}

class RunFiguresTest : public ::testing::Test
{
protected:
    void SetUp() override { start(); }

    void start()
    {
        window = &app.start();
        run = app.runField().widget();
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        focusRun();
    }

    void focusRun()
    {
        run->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return run->hasFocus(); }));
    }

    Figures figures()
    {
        return {app.bundlesField().text(), app.remainderField().text(), app.remainingField().text(), remainingState(app.remainingField())};
    }

    // Selects the whole run text with the keyboard and types over it, one key at a time.
    void typeRun(const QString &digits)
    {
        focusRun();
        QTest::keyClick(run, Qt::Key_Home);
        QTest::keyClick(run, Qt::Key_End, Qt::ShiftModifier);
        typeText(run, digits);
    }

    // The count as the counter would have left it; the figures follow at the next key
    // the operator lets go of in the run field (a Shift alone changes no text).
    void setCountAndRecompute(const QString &count)
    {
        app.runModel().setCount(count.toInt());
        QTest::keyClick(run, Qt::Key_Shift);
    }

    void chooseBundleSize(const QString &size, Choice how)
    {
        Selector *box = &app.bundleSizeSelector();
        const int target = box->findText(size);
        ASSERT_GE(target, 0) << "no bundle size " << size.toStdString();
        if (how == Choice::Keyboard) {
            box->setFocus();
            ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }));
            while (box->position() != target) {
                const int before = box->position();
                QTest::keyClick(box, box->position() < target ? Qt::Key_Down : Qt::Key_Up);
                ASSERT_NE(box->position(), before) << "the arrow key did not move the choice";
            }
            return;
        }
        QTest::mouseClick(box, Qt::LeftButton);
        QAbstractItemView *list = box->view();
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); })) << "the list did not open";
        const QPoint item = list->visualRect(list->model()->index(target, 0)).center();
        // A release right after the list opened may be taken for the end of the opening click;
        // click again until the list takes it.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            if (list->isVisible())
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item);
            return !list->isVisible();
        })) << "the list did not take the click";
        ASSERT_EQ(box->choice(), size);
    }

    ProgramHarness app;
    MainWindow *window = nullptr;
    QWidget *run = nullptr;  // the run field, where the operator types
};

struct RunCase
{
    const char *run; // as typed
    const char *bundleSize;
    Choice choice;
    Figures expected;
};

const RunCase runCases[] = {
    {"10000", "100", Choice::Mouse, {"100", "0", "10000", "normal"}},
    {"10001", "150", Choice::Mouse, {"66", "101", "10001", "normal"}},
    {"10001", "150", Choice::Keyboard, {"66", "101", "10001", "normal"}},
    {"49", "50", Choice::Keyboard, {"0", "49", "49", "normal"}},
    {"999999", "50", Choice::Mouse, {"19999", "49", "999999", "normal"}},
    {"999999", "250", Choice::Keyboard, {"3999", "249", "999999", "normal"}},
    {"250", "250", Choice::Mouse, {"1", "0", "250", "normal"}},
    {"11", "200", Choice::Keyboard, {"0", "11", "11", "normal"}},
    {"10", "200", Choice::Mouse, {"0", "10", "10", "warning"}},
    {"1", "50", Choice::Keyboard, {"0", "1", "1", "warning"}},
    {"0", "150", Choice::Mouse, {"0", "0", "0", "warning"}},
    {"05", "100", Choice::Keyboard, {"0", "5", "5", "warning"}},
    {"00150", "50", Choice::Mouse, {"3", "0", "150", "normal"}},
};

} // namespace

TEST_F(RunFiguresTest, TypedRunAndChosenBundleSizeGiveTheFigures)
{
    for (const RunCase &row : runCases) {
        SCOPED_TRACE(testing::Message() << "run " << row.run << ", bundle size " << row.bundleSize << " chosen by "
                                        << (row.choice == Choice::Mouse ? "mouse" : "keyboard"));
        app.stop();
        start();
        typeRun(row.run);
        EXPECT_EQ(app.runField().text(), row.run) << "the run stays shown as typed";
        chooseBundleSize(row.bundleSize, row.choice);
        EXPECT_EQ(figures(), row.expected);
        EXPECT_EQ(app.errorBoxes(), QStringList());
    }
}

TEST_F(RunFiguresTest, ChoosingABundleSizeRecomputesAtOnce)
{
    ASSERT_EQ(figures(), (Figures{"100", "0", "10000", "normal"}));
    chooseBundleSize("150", Choice::Mouse);
    EXPECT_EQ(figures(), (Figures{"66", "100", "10000", "normal"}));
    chooseBundleSize("250", Choice::Keyboard);
    EXPECT_EQ(figures(), (Figures{"40", "0", "10000", "normal"}));
}

TEST_F(RunFiguresTest, TheRemainingFieldWarnsAtTenOrFewerAndNeverShowsBelowZero)
{
    // Applied one after another on the same window, so every change of state is crossed.
    const struct
    {
        const char *count;
        const char *remaining;
        const char *state;
    } steps[] = {
        {"9989", "11", "normal"}, {"9990", "10", "warning"}, {"9999", "1", "warning"},
        {"10000", "0", "warning"}, {"10007", "0", "warning"}, {"9989", "11", "normal"},
        {"10007", "0", "warning"}, {"0", "10000", "normal"},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(testing::Message() << "count " << step.count);
        setCountAndRecompute(step.count);
        EXPECT_EQ(app.remainingField().text(), step.remaining);
        EXPECT_EQ(remainingState(app.remainingField()), step.state);
    }
    EXPECT_EQ(app.errorBoxes(), QStringList());
}

TEST_F(RunFiguresTest, ANegativeRemainingIsNeverShown)
{
    QStringList heard;
    QObject::connect(editOf(app.remainingField()), &QLineEdit::textChanged,
                     [&](const QString &text) { heard << text; });
    setCountAndRecompute("10007");
    EXPECT_EQ(heard, QStringList({"0"})) << "the remaining copies are never shown below 0, not even for a moment";
    EXPECT_EQ(app.remainingField().text(), "0");
    EXPECT_EQ(remainingState(app.remainingField()), "warning");
}

TEST_F(RunFiguresTest, LettersBlanksSignsAndSeparatorsAreNotTaken)
{
    QSignalSpy runChanges(&app.runField(), &TextField::changed);
    const char *const dropped[] = {"a", "Z", "ж", " ", "-", "+", ",", ".", "e", "\r", "\x1b"};
    for (const char *typed : dropped) {
        SCOPED_TRACE(testing::Message() << "typed " << testing::PrintToString(std::string(typed)));
        QTest::keyClick(run, Qt::Key_End);
        typeText(run, QString::fromUtf8(typed));
        EXPECT_EQ(app.runField().text(), "10000");
    }
    EXPECT_EQ(runChanges.count(), 0);
    EXPECT_TRUE(window->isVisible()) << "no typed key may close or leave the window";
}

TEST_F(RunFiguresTest, BackspaceDeleteAndTheArrowKeysEditAsUsual)
{
    QTest::keyClick(run, Qt::Key_End);
    QTest::keyClick(run, Qt::Key_Backspace);
    EXPECT_EQ(app.runField().text(), "1000");
    EXPECT_EQ(figures(), (Figures{"10", "0", "1000", "normal"}));

    QTest::keyClick(run, Qt::Key_Home);
    QTest::keyClick(run, Qt::Key_Delete);
    EXPECT_EQ(app.runField().text(), "000");

    QTest::keyClick(run, Qt::Key_Right);
    typeText(run, "7");
    QTest::keyClick(run, Qt::Key_End);
    QTest::keyClick(run, Qt::Key_Left);
    typeText(run, "5");
    EXPECT_EQ(app.runField().text(), "07050");
    EXPECT_EQ(figures(), (Figures{"70", "50", "7050", "normal"}));
}

TEST_F(RunFiguresTest, DeletingTheLastDigitLeavesZeroAndTheFiguresFollowOnRelease)
{
    typeRun("5");
    app.runModel().setCount(3);
    ASSERT_EQ(figures(), (Figures{"0", "5", "5", "warning"}));

    QSignalSpy runChanges(&app.runField(), &TextField::changed);
    QTest::keyPress(run, Qt::Key_Backspace);
    EXPECT_EQ(app.runField().text(), "0");
    EXPECT_EQ(runChanges.count(), 2) << "emptied, then the nested write of \"0\"";
    EXPECT_EQ(figures(), (Figures{"0", "5", "5", "warning"})) << "nothing follows before the key is released";

    QTest::keyRelease(run, Qt::Key_Backspace);
    EXPECT_EQ(app.runField().text(), "0");
    EXPECT_EQ(figures(), (Figures{"0", "0", "0", "warning"})) << "run 0 against a count of 3";
}

// The "0" the program shows in an emptied run is no digit of the operator's: what is typed
// next replaces it, so a six-digit run is not cut to five behind a leading zero.
TEST_F(RunFiguresTest, TypingOverTheZeroOfAnEmptiedRunGivesTheRunTyped)
{
    const struct
    {
        const char *name;
        std::function<void()> emptyTheRun;
        const char *typed;
        const char *shown;
    } cases[] = {
        {"backspace over the last digit", [&] { typeRun("5"); QTest::keyClick(run, Qt::Key_Backspace); }, "123456", "123456"},
        {"the zero button", [&] { QTest::mouseClick(&app.zeroButton(), Qt::LeftButton); focusRun(); }, "12000", "12000"},
        {"a zero the operator types stays", [&] { typeRun("5"); QTest::keyClick(run, Qt::Key_Backspace); }, "05", "05"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.emptyTheRun();
        ASSERT_EQ(app.runField().text(), "0");
        typeText(run, QString::fromLatin1(c.typed));
        EXPECT_EQ(app.runField().text(), c.shown);
    }
    EXPECT_EQ(figures(), (Figures{"0", "5", "5", "warning"}));
}

// Select all, copy, paste, cut and undo are no typing: the digit filter lets them work.
TEST_F(RunFiguresTest, TheStandardEditingKeysWorkInTheRunField)
{
    typeRun("4711");
    QTest::keyClick(run, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(run, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "4711");
    typeText(run, "9");
    EXPECT_EQ(app.runField().text(), "9") << "select all, then type over";

    QTest::keyClick(run, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(app.runField().text(), "94711");
    QTest::keyClick(run, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(app.runField().text(), "9");

    QTest::keyClick(run, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(run, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "9");
    EXPECT_EQ(app.runField().text(), "0") << "cut empty, then the run's own zero";
    EXPECT_EQ(figures(), (Figures{"0", "0", "0", "warning"}));
}

TEST_F(RunFiguresTest, AnEmptyRunWrittenFromCodeBecomesZero)
{
    app.runField().write("");
    EXPECT_EQ(app.runField().text(), "0");
}

TEST_F(RunFiguresTest, AHeldDigitRepeatsUpToSixCharactersAndTheFiguresFollowOnceOnRelease)
{
    QTest::keyClick(run, Qt::Key_Home);
    QTest::keyClick(run, Qt::Key_End, Qt::ShiftModifier);
    QSignalSpy bundlesChanges(&app.bundlesField(), &TextField::changed);

    QTest::sendKeyEvent(QTest::Press, run, Qt::Key_7, "7", Qt::NoModifier);
    // While a key is held the system sends release and press pairs marked as repeats.
    for (int repeat = 0; repeat < 8; ++repeat) {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_7, Qt::NoModifier, "7", true);
        QApplication::sendEvent(run, &release);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, "7", true);
        QApplication::sendEvent(run, &press);
    }
    EXPECT_EQ(app.runField().text(), "777777");
    EXPECT_EQ(figures(), (Figures{"100", "0", "10000", "normal"})) << "no figures while the key is held";

    QTest::sendKeyEvent(QTest::Release, run, Qt::Key_7, "7", Qt::NoModifier);
    EXPECT_EQ(figures(), (Figures{"7777", "77", "777777", "normal"}));
    EXPECT_EQ(bundlesChanges.count(), 1);
}

TEST_F(RunFiguresTest, AKeyReleaseThatChangesNothingRaisesNoChangeEvent)
{
    setCountAndRecompute("9995");
    ASSERT_EQ(figures(), (Figures{"100", "0", "5", "warning"}));

    std::vector<std::pair<QString, std::unique_ptr<QSignalSpy>>> spies;
    const std::pair<const char *, TextField *> fields[] = {{"run", &app.runField()},
                                                           {"bundles", &app.bundlesField()},
                                                           {"remainder", &app.remainderField()},
                                                           {"remaining", &app.remainingField()}};
    for (const auto &[name, field] : fields)
        spies.emplace_back(name, std::make_unique<QSignalSpy>(field, &TextField::changed));
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Shift, Qt::Key_Home, Qt::Key_End})
        QTest::keyClick(run, key);

    for (const auto &[name, spy] : spies)
        EXPECT_EQ(spy->count(), 0) << qPrintable(name);
    EXPECT_EQ(figures(), (Figures{"100", "0", "5", "warning"}));
}

// A paste passes the rules typing does: digits only, within the six characters; the figures
// follow when the V of Ctrl+V is let go.
TEST_F(RunFiguresTest, APasteKeepsItsDigitsOnlyWithinTheLength)
{
    const struct
    {
        const char *pasted;
        const char *shown;
        Figures after;
    } cases[] = {
        {"1 000", "1000", {"10", "0", "1000", "normal"}},
        {" 2500 ", "2500", {"25", "0", "2500", "normal"}},
        {"-5", "5", {"0", "5", "5", "warning"}},
        {"12a3 b", "123", {"1", "23", "123", "normal"}},
        {"1\t2\n3", "123", {"1", "23", "123", "normal"}},
        {"1 234 567", "123456", {"1234", "56", "123456", "normal"}},
        {"тираж", "10000", {"100", "0", "10000", "normal"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pasted);
        app.runField().write("10000");
        app.bundleSizeSelector().choose(1);
        QTest::keyClick(run, Qt::Key_A, Qt::ControlModifier);
        QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
        QTest::keyClick(run, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(app.runField().text(), c.shown);
        EXPECT_EQ(figures(), c.after);
    }
    EXPECT_EQ(app.errorBoxes(), QStringList());

    // Into the middle of the run: only the digits go in, where the caret was.
    app.runField().write("12");
    editOf(app.runField())->setCursorPosition(1);
    QApplication::clipboard()->setText("+3 ");
    editOf(app.runField())->paste();
    EXPECT_EQ(app.runField().text(), "132");
    typeText(run, "4");
    EXPECT_EQ(app.runField().text(), "1342") << "the caret stays behind what was pasted";
}

// A run that is no number can still come from the last parameters. Its box answers the key
// let go in the run field once: the Enter or Esc that closes it is let go in the run field
// too, and brings no second box.
TEST_F(RunFiguresTest, TheBoxOfARunThatIsNoNumberClosesOnEnterOrEscAndDoesNotComeBack)
{
    for (const Qt::Key closing : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(closing);
        app.runField().write("12a");
        setDefaultExceptionHandler({}); // the real box
        QStringList boxes;
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            boxes << box->text();
            // The key goes down in the box and comes up in the run field the focus went back to.
            QTest::sendKeyEvent(QTest::Press, box, closing, QString(), Qt::NoModifier);
            QTimer::singleShot(0, run, [this, closing] { QTest::sendKeyEvent(QTest::Release, run, closing, QString(), Qt::NoModifier); });
        });
        watcher.start(10);
        QTest::keyClick(run, Qt::Key_Right);
        QTest::qWait(200);
        watcher.stop();
        EXPECT_EQ(boxes, QStringList{"'12a' is not a valid integer value."});
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

// Emptying the run leaves the program's "0" in it; Ctrl+Z brings back what was there, and
// the figures follow.
TEST_F(RunFiguresTest, CtrlZAfterTheRunWasEmptiedBringsItBack)
{
    const struct
    {
        const char *name;
        std::function<void()> empty;
    } cases[] = {
        {"select all, delete", [&] { QTest::keyClick(run, Qt::Key_A, Qt::ControlModifier); QTest::keyClick(run, Qt::Key_Delete); }},
        {"select all, cut", [&] { QTest::keyClick(run, Qt::Key_A, Qt::ControlModifier); QTest::keyClick(run, Qt::Key_X, Qt::ControlModifier); }},
        {"backspace over each digit", [&] { QTest::keyClick(run, Qt::Key_End); for (int i = 0; i < 4; ++i) QTest::keyClick(run, Qt::Key_Backspace); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        typeRun("2500");
        c.empty();
        ASSERT_EQ(app.runField().text(), "0");
        ASSERT_EQ(figures(), (Figures{"0", "0", "0", "warning"}));
        QTest::keyClick(run, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(app.runField().text(), "2500");
        EXPECT_EQ(figures(), (Figures{"25", "0", "2500", "normal"}));
    }

    // Typed over the "0" first: the first Ctrl+Z takes the typing back, the next the emptying.
    typeRun("2500");
    QTest::keyClick(run, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(run, Qt::Key_Delete);
    typeText(run, "7");
    QTest::keyClick(run, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(app.runField().text(), "0");
    QTest::keyClick(run, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(app.runField().text(), "2500");

    // A paste the digit rule changed can be taken back too.
    QTest::keyClick(run, Qt::Key_A, Qt::ControlModifier);
    QApplication::clipboard()->setText("1 000");
    QTest::keyClick(run, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(app.runField().text(), "1000");
    QTest::keyClick(run, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(app.runField().text(), "2500");
    EXPECT_EQ(app.errorBoxes(), QStringList());
}

class RunFiguresAtStartUp : public ::testing::Test
{
protected:
    ProgramHarness app;
};

TEST_F(RunFiguresAtStartUp, ARunOfZeroLeavesTheRemainingFieldUnchangedAndNormal)
{
    app.writeDataFile("lastparams.ini", "1\r\n0\r\n1\r\n1\r\n0\r\n1\r\n");
    app.start();
    TextField &remaining = app.remainingField();
    QWidget *run = app.runField().widget();
    EXPECT_EQ(app.errorBoxes(), QStringList());
    EXPECT_EQ(app.runField().text(), "0");
    EXPECT_EQ(app.bundlesField().text(), "0");
    EXPECT_EQ(app.remainderField().text(), "0");
    EXPECT_EQ(remaining.text(), "0");
    EXPECT_EQ(remainingState(remaining), "normal") << "the text never changed, so no warning ran";

    // A recomputation that writes the same text keeps the colours too.
    run->setFocus();
    QTest::keyClick(run, Qt::Key_Shift);
    EXPECT_EQ(remainingState(remaining), "normal");

    QTest::keyClick(run, Qt::Key_End);
    typeText(run, "5");
    EXPECT_EQ(remaining.text(), "5");
    EXPECT_EQ(remainingState(remaining), "warning");
}

TEST_F(RunFiguresAtStartUp, ABundleSizePositionTheListLacksStopsTheFiguresWithTheEmptyTextMessage)
{
    app.writeDataFile("lastparams.ini", "1\r\n10000\r\n7\r\n1\r\n0\r\n1\r\n");
    app.start();
    EXPECT_EQ(app.bundleSizeSelector().choice(), "");
    EXPECT_EQ(app.errorBoxes(), QStringList{"'' is not a valid integer value"});
    EXPECT_EQ(app.bundlesField().text(), "0");
    EXPECT_EQ(app.remainderField().text(), "0");
    EXPECT_EQ(app.remainingField().text(), "0");
    EXPECT_EQ(remainingState(app.remainingField()), "normal");
}

TEST_F(RunFiguresAtStartUp, ARunThatIsNotANumberIsReportedAndNothingIsComputed)
{
    app.writeDataFile("lastparams.ini", "1\r\n12O\r\n1\r\n1\r\n0\r\n1\r\n");
    app.start();
    EXPECT_EQ(app.runField().text(), "12O");
    EXPECT_EQ(app.errorBoxes(), QStringList{"'12O' is not a valid integer value"});
    EXPECT_EQ(app.bundlesField().text(), "0");
    EXPECT_EQ(app.remainingField().text(), "0");
}

} // namespace dravo
