// Bundles, remainder and remaining copies as the operator drives them: typed keys in the run
// field, the bundle size chosen with the mouse or the keyboard, the count written by the program.
#include "controls/ErrorReport.h"
#include "controls/TComboBox.h"
#include "controls/TEdit.h"
#include "counting/RunFigures.h"
#include "support/MainWindowFixture.h"
#include "support/QtPrinters.h"
#include "support/Typing.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The two ways are kept apart because they reach the list differently: arrow keys step the choice
// with the list closed, the mouse picks from the opened list.
enum class Choice { Mouse, Keyboard };

// What the operator reads off the window: the three figures and the remaining field's state.
struct Figures
{
    QString bundles;
    QString remainder;
    QString remaining;
    QString state; // "normal", "warning", or the odd colours found

    // Compares a whole reading at once, so right numbers in the wrong colours still fail.
    bool operator==(const Figures &) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print readable figures when a
// comparison fails.
void PrintTo(const Figures &f, std::ostream *os)
{
    *os << "{bundles " << f.bundles.toStdString() << ", remainder " << f.remainder.toStdString()
        << ", remaining " << f.remaining.toStdString() << ", " << f.state.toStdString() << '}';
}

// The Color() property and the painted palette must agree before a state is named. A half-applied
// change, such as blue text on red, comes back as two colour names, which equal neither expected
// word and show up in the failure message.
QString remainingState(TEdit *remaining)
{
    const QColor text = remaining->palette().color(QPalette::Text);
    const QColor background = remaining->palette().color(QPalette::Base);
    if (remaining->Color() == TColor::clInfoBk && background == toQColor(TColor::clInfoBk)
        && text == toQColor(TColor::clBlue))
        return "normal";
    if (remaining->Color() == TColor::clRed && background == toQColor(TColor::clRed)
        && text == toQColor(TColor::clYellow))
        return "warning";
    return text.name() + " on " + background.name();
}

// The tests count on the figures the program starts with: run 10000, bundle size 100 and count 0,
// which give 100 bundles, remainder 0 and 10000 remaining.
class RunFiguresTest : public ::testing::Test
{
protected:
    void SetUp() override { start(); }

    // Separate from SetUp so that a test can stop the program and start it again; form is pointed
    // at the new window each time.
    void start()
    {
        form = &app.start();
        QApplication::setActiveWindow(form);
        // A Qt widget reports hasFocus() only while its window is active, so focusRun() would time
        // out without this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        focusRun();
    }

    void focusRun()
    {
        form->Edit1->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->Edit1->hasFocus(); }));
    }

    // Reads the shown texts as they are and triggers no recomputation, so a test can also prove
    // that the figures have not followed yet.
    Figures figures() const
    {
        return {form->Edit4->Text(), form->Edit5->Text(), form->Edit10->Text(), remainingState(form->Edit10)};
    }

    // Selects the whole run text with the keyboard and types over it, one key at a time.
    void typeRun(const QString &digits)
    {
        focusRun();
        QTest::keyClick(form->Edit1, Qt::Key_Home);
        // The first digit replaces the selection in one edit. The field is therefore not emptied
        // on the way, and the change handler has no reason to put in a "0" ahead of the typed
        // digits.
        QTest::keyClick(form->Edit1, Qt::Key_End, Qt::ShiftModifier);
        typeText(form->Edit1, digits);
    }

    // Leaves the wanted size chosen, or records a fatal failure. Such a failure ends only this
    // helper: the calling test carries on and compares the figures anyway.
    void chooseBundleSize(const QString &size, Choice how)
    {
        TComboBox *box = form->ComboBox1;
        const int target = box->findText(size);
        ASSERT_GE(target, 0) << "no bundle size " << size.toStdString();
        if (how == Choice::Keyboard) {
            box->setFocus();
            ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }));
            // Steps one entry at a time towards the target, so each size passed on the way is
            // chosen for a moment and the figures must be right after the last one.
            while (box->ItemIndex() != target) {
                const int before = box->ItemIndex();
                QTest::keyClick(box, box->ItemIndex() < target ? Qt::Key_Down : Qt::Key_Up);
                // Without this check a key that moves nothing would keep the loop running for
                // ever.
                ASSERT_NE(box->ItemIndex(), before) << "the arrow key did not move the choice";
            }
            return;
        }
        QTest::mouseClick(box, Qt::LeftButton);
        QAbstractItemView *list = box->view();
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); })) << "the list did not open";
        // The rectangle is in viewport coordinates, which is why the click below goes to
        // list->viewport() and not to the list itself.
        const QPoint item = list->visualRect(list->model()->index(target, 0)).center();
        // A release right after the list opened may be taken for the end of the opening click;
        // click again until the list takes it.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            // The list may have closed since the last try; clicking a hidden list would test
            // nothing.
            if (list->isVisible())
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item);
            return !list->isVisible();
        })) << "the list did not take the click";
        // The list also closes when a click is taken for something other than a choice, so the
        // chosen text is checked as well.
        ASSERT_EQ(box->Text(), size);
    }

    MainWindowFixture app;
    TForm1 *form = nullptr;
};

struct RunCase
{
    const char *run; // as typed
    const char *bundleSize;
    Choice choice;
    Figures expected;
};

// With no copies counted, remaining equals the run. Bundles and remainder are quotient and rest:
// 10001 / 150 is 66, since 66 * 150 = 9900, and 101 are left over. Runs of 11 and 10 stand on
// either side of the warning limit. Leading zeros are read as decimal, so "00150" counts as 150
// and gives 3 bundles of 50.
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
        // SetUp has already started the program, so it is stopped first. A new window for each row
        // keeps colours and figures of the row before from passing for results of this one.
        app.stop();
        start();
        typeRun(row.run);
        EXPECT_EQ(form->Edit1->Text(), row.run) << "the run stays shown as typed";
        chooseBundleSize(row.bundleSize, row.choice);
        EXPECT_EQ(figures(), row.expected);
        EXPECT_EQ(app.errors(), QStringList());
    }
}

// No key is pressed in the run field here, so the new figures can come only from the choice
// itself: 10000 / 150 gives 66 and 100 left over, 10000 / 250 gives exactly 40.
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
        // Writing the count recomputes nothing by itself; update() must follow. Remaining is then
        // 10000 minus the count: 9989 leaves 11 and stays normal, 9990 leaves 10 and warns, 10007
        // gives -7 and is shown as 0.
        form->Edit2->SetText(step.count);
        form->runFigures().update();
        EXPECT_EQ(form->Edit10->Text(), step.remaining);
        EXPECT_EQ(remainingState(form->Edit10), step.state);
    }
    EXPECT_EQ(app.errors(), QStringList());
}

TEST_F(RunFiguresTest, ANegativeRemainingIsWrittenOverWithZeroInOneNestedPass)
{
    // Seen on entry to the change handler, so a nested pass shows after the write that set it off.
    QStringList written;
    // The program's own handler is kept and called from the wrapper, because it is what writes the
    // zero and sets the colours.
    const auto warning = form->Edit10->OnChange;
    form->Edit10->OnChange = [&] {
        written << form->Edit10->Text();
        warning();
    };
    form->Edit2->SetText("10007");
    form->runFigures().update();
    // 10000 - 10007 is first written as "-7". The handler answers by writing "0", which changes
    // the text again and enters the handler a second time. That pass finds nothing to correct, so
    // the nesting ends there.
    EXPECT_EQ(written, QStringList({"-7", "0"}));
    EXPECT_EQ(remainingState(form->Edit10), "warning");
}

TEST_F(RunFiguresTest, LettersBlanksSignsAndSeparatorsAreNotTaken)
{
    QSignalSpy runChanges(form->Edit1, &QLineEdit::textChanged);
    // The starting text has five characters and the field takes six, so a character that fails to
    // appear was refused for what it is and not for lack of room.
    const char *const dropped[] = {"a", "Z", "ж", " ", "-", "+", ",", ".", "e", "\r", "\x1b"};
    for (const char *typed : dropped) {
        SCOPED_TRACE(testing::Message() << "typed " << testing::PrintToString(std::string(typed)));
        QTest::keyClick(form->Edit1, Qt::Key_End);
        typeText(form->Edit1, QString::fromUtf8(typed));
        EXPECT_EQ(form->Edit1->Text(), "10000");
    }
    // Comparing the text alone would miss a character that was put in and taken out again; the
    // signal count shows that it never got in.
    EXPECT_EQ(runChanges.count(), 0);
    EXPECT_TRUE(form->isVisible()) << "no typed key may close or leave the window";
}

// Each keyClick is a press and a release, so the figures have followed by the time they are read.
TEST_F(RunFiguresTest, BackspaceDeleteAndTheArrowKeysEditAsUsual)
{
    QTest::keyClick(form->Edit1, Qt::Key_End);
    QTest::keyClick(form->Edit1, Qt::Key_Backspace);
    EXPECT_EQ(form->Edit1->Text(), "1000");
    EXPECT_EQ(figures(), (Figures{"10", "0", "1000", "normal"}));

    QTest::keyClick(form->Edit1, Qt::Key_Home);
    QTest::keyClick(form->Edit1, Qt::Key_Delete);
    EXPECT_EQ(form->Edit1->Text(), "000");

    // Right puts the cursor behind the first zero of "000", so the 7 makes "0700". End and Left
    // then put it before the last zero, so the 5 makes "07050", read as 7050: 70 bundles of 100
    // and 50 left over.
    QTest::keyClick(form->Edit1, Qt::Key_Right);
    typeText(form->Edit1, "7");
    QTest::keyClick(form->Edit1, Qt::Key_End);
    QTest::keyClick(form->Edit1, Qt::Key_Left);
    typeText(form->Edit1, "5");
    EXPECT_EQ(form->Edit1->Text(), "07050");
    EXPECT_EQ(figures(), (Figures{"70", "50", "7050", "normal"}));
}

TEST_F(RunFiguresTest, DeletingTheLastDigitLeavesZeroAndTheFiguresFollowOnRelease)
{
    typeRun("5");
    // The count is written without an update, so remaining still reads 5. The 3 comes into play
    // only with the key release further down.
    form->Edit2->SetText("3");
    ASSERT_EQ(figures(), (Figures{"0", "5", "5", "warning"}));

    QSignalSpy runChanges(form->Edit1, &QLineEdit::textChanged);
    // Press and release are sent separately because they do different work: the press edits the
    // text and lets the change handler replace an empty field by "0", the release recomputes the
    // figures.
    QTest::keyPress(form->Edit1, Qt::Key_Backspace);
    EXPECT_EQ(form->Edit1->Text(), "0");
    EXPECT_EQ(runChanges.count(), 2) << "emptied, then the nested write of \"0\"";
    EXPECT_EQ(figures(), (Figures{"0", "5", "5", "warning"})) << "nothing follows before the key is released";

    QTest::keyRelease(form->Edit1, Qt::Key_Backspace);
    EXPECT_EQ(form->Edit1->Text(), "0");
    // 0 - 3 is -3, which the remaining field corrects to 0.
    EXPECT_EQ(figures(), (Figures{"0", "0", "0", "warning"})) << "run 0 against a count of 3";
}

// The zero comes from the change handler and not from key handling, so it also covers text set
// without any key.
TEST_F(RunFiguresTest, AnEmptyRunWrittenFromCodeBecomesZero)
{
    form->Edit1->SetText("");
    EXPECT_EQ(form->Edit1->Text(), "0");
}

TEST_F(RunFiguresTest, AHeldDigitRepeatsUpToSixCharactersAndTheFiguresFollowOnceOnRelease)
{
    // The old run is selected so that the first 7 replaces it; otherwise "10000" would leave room
    // for a single digit.
    QTest::keyClick(form->Edit1, Qt::Key_Home);
    QTest::keyClick(form->Edit1, Qt::Key_End, Qt::ShiftModifier);
    QSignalSpy bundlesChanges(form->Edit4, &QLineEdit::textChanged);

    QTest::sendKeyEvent(QTest::Press, form->Edit1, Qt::Key_7, "7", Qt::NoModifier);
    // While a key is held the system sends release and press pairs marked as repeats.
    for (int repeat = 0; repeat < 8; ++repeat) {
        // The last argument marks the event as an auto-repeat. Such releases must not recompute,
        // or the figures would be worked out again for each repeat.
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_7, Qt::NoModifier, "7", true);
        QApplication::sendEvent(form->Edit1, &release);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, "7", true);
        QApplication::sendEvent(form->Edit1, &press);
    }
    // One press and eight repeats send nine digits, of which the field keeps six.
    EXPECT_EQ(form->Edit1->Text(), "777777");
    EXPECT_EQ(figures(), (Figures{"100", "0", "10000", "normal"})) << "no figures while the key is held";

    QTest::sendKeyEvent(QTest::Release, form->Edit1, Qt::Key_7, "7", Qt::NoModifier);
    EXPECT_EQ(figures(), (Figures{"7777", "77", "777777", "normal"}));
    // One change means that the final release computed once, straight from 10000 to 777777.
    EXPECT_EQ(bundlesChanges.count(), 1);
}

TEST_F(RunFiguresTest, AKeyReleaseThatChangesNothingRaisesNoChangeEvent)
{
    // A remaining of 5 puts the field in its warning state, so the test also shows that
    // recomputing leaves the colours alone.
    form->Edit2->SetText("9995");
    form->runFigures().update();
    ASSERT_EQ(figures(), (Figures{"100", "0", "5", "warning"}));

    // A QSignalSpy can be neither copied nor moved, so the vector holds it through a pointer, next
    // to the field name used in the failure message.
    std::vector<std::pair<QString, std::unique_ptr<QSignalSpy>>> spies;
    for (TEdit *field : {form->Edit1, form->Edit4, form->Edit5, form->Edit10})
        spies.emplace_back(field->objectName(), std::make_unique<QSignalSpy>(field, &QLineEdit::textChanged));
    // Each of these releases recomputes. Writing an equal text raises no textChanged, so the spies
    // stay at zero and the change handlers do not run.
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Shift, Qt::Key_Home, Qt::Key_End})
        QTest::keyClick(form->Edit1, key);

    for (const auto &[name, spy] : spies)
        EXPECT_EQ(spy->count(), 0) << qPrintable(name);
    EXPECT_EQ(figures(), (Figures{"100", "0", "5", "warning"}));
}

// Pasting gets past the filter on typed keys, so text that is not a number can stand in the run
// field until something recomputes.
TEST_F(RunFiguresTest, APastedNonNumberWaitsForAKeyReleaseThenReportsAndWritesNothing)
{
    form->Edit2->SetText("40");
    form->runFigures().update();
    const Figures before = figures();
    ASSERT_EQ(before, (Figures{"100", "0", "9960", "normal"}));

    form->Edit1->selectAll();
    QApplication::clipboard()->setText("12a");
    form->Edit1->paste();
    EXPECT_EQ(form->Edit1->Text(), "12a");
    EXPECT_EQ(figures(), before) << "a paste alone recomputes nothing";
    EXPECT_EQ(app.errors(), QStringList());

    // Shift leaves the text as it is; its release alone starts the recomputation that fails.
    QTest::keyClick(form->Edit1, Qt::Key_Shift);
    EXPECT_EQ(app.errors(), QStringList{"'12a' is not a valid integer value"});
    EXPECT_EQ(figures(), before);

    // A choice recomputes too and meets the same text, so the message is reported a second time.
    // The figures stay as a whole: nothing is written unless the run can be read.
    chooseBundleSize("50", Choice::Mouse);
    EXPECT_EQ(app.errors(), QStringList({"'12a' is not a valid integer value", "'12a' is not a valid integer value"}));
    EXPECT_EQ(figures(), before);
}

TEST_F(RunFiguresTest, ThePastedNonNumberIsShownInTheStandardErrorBox)
{
    form->Edit1->selectAll();
    QApplication::clipboard()->setText("1 2");
    form->Edit1->paste();

    setDefaultExceptionHandler({}); // the real box this time
    QString text;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QAbstractButton *> buttons;
    // The box is modal and runs its own event loop inside the keyClick below, which does not
    // return until the box is closed. The timer must therefore be running beforehand, to read the
    // box and press OK from within that loop.
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Stopped before the click, so that no later tick handles the box again while it closes.
        watcher.stop();
        text = box->text();
        caption = box->windowTitle();
        icon = box->icon();
        buttons = box->buttons();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    watcher.start(10);
    QTest::keyClick(form->Edit1, Qt::Key_Right);

    // The box adds a full stop that the message collected by app.errors() does not have.
    EXPECT_EQ(text, "'1 2' is not a valid integer value.");
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(buttons.size(), 1);
    EXPECT_FALSE(caption.isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(figures(), (Figures{"100", "0", "10000", "normal"}));
}

// Unlike RunFiguresTest this does not start the program, because each test must write its
// lastparams.ini before start() reads it.
class RunFiguresAtStartUp : public ::testing::Test
{
protected:
    MainWindowFixture app;
};

TEST_F(RunFiguresAtStartUp, ARunOfZeroLeavesTheRemainingFieldUnchangedAndNormal)
{
    // The second line is the run and the third the position in the bundle size list.
    app.writeDataFile("lastparams.ini", "1\r\n0\r\n1\r\n1\r\n0\r\n1\r\n");
    TForm1 &form = app.start();
    EXPECT_EQ(app.errors(), QStringList());
    EXPECT_EQ(form.Edit1->Text(), "0");
    EXPECT_EQ(form.Edit4->Text(), "0");
    EXPECT_EQ(form.Edit5->Text(), "0");
    EXPECT_EQ(form.Edit10->Text(), "0");
    EXPECT_EQ(remainingState(form.Edit10), "normal") << "the text never changed, so no warning ran";

    // A recomputation that writes the same text keeps the colours too.
    form.Edit1->setFocus();
    QTest::keyClick(form.Edit1, Qt::Key_Shift);
    EXPECT_EQ(remainingState(form.Edit10), "normal");

    QTest::keyClick(form.Edit1, Qt::Key_End);
    // The field then holds "05". Remaining goes from "0" to "5", a real change of text, so the
    // handler runs and the warning appears.
    typeText(form.Edit1, "5");
    EXPECT_EQ(form.Edit10->Text(), "5");
    EXPECT_EQ(remainingState(form.Edit10), "warning");
}

TEST_F(RunFiguresAtStartUp, ABundleSizePositionTheListLacksStopsTheFiguresWithTheEmptyTextMessage)
{
    // Position 7 is not in the list, so no size is chosen and the size text is empty. The run
    // itself is valid, yet no figure is written, not even the remaining copies, which do not
    // depend on the size.
    app.writeDataFile("lastparams.ini", "1\r\n10000\r\n7\r\n1\r\n0\r\n1\r\n");
    TForm1 &form = app.start();
    EXPECT_EQ(form.ComboBox1->Text(), "");
    EXPECT_EQ(app.errors(), QStringList{"'' is not a valid integer value"});
    EXPECT_EQ(form.Edit4->Text(), "0");
    EXPECT_EQ(form.Edit5->Text(), "0");
    EXPECT_EQ(form.Edit10->Text(), "0");
    EXPECT_EQ(remainingState(form.Edit10), "normal");
}

TEST_F(RunFiguresAtStartUp, ARunThatIsNotANumberIsReportedAndNothingIsComputed)
{
    // The last character is the letter O, not a zero. Text loaded from the file does not pass the
    // filter for typed keys, so it is shown as it stands and fails only when the figures are
    // computed.
    app.writeDataFile("lastparams.ini", "1\r\n12O\r\n1\r\n1\r\n0\r\n1\r\n");
    TForm1 &form = app.start();
    EXPECT_EQ(form.Edit1->Text(), "12O");
    EXPECT_EQ(app.errors(), QStringList{"'12O' is not a valid integer value"});
    EXPECT_EQ(form.Edit4->Text(), "0");
    EXPECT_EQ(form.Edit10->Text(), "0");
}
