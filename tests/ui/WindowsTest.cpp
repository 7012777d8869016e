// Start-up figures, the about box shown modally, and the ways the main window is closed.
#include "controls/TBitBtn.h"
#include "controls/TComboBox.h"
#include "controls/TEdit.h"
#include "controls/TMenuItem.h"
#include "support/MainWindowFixture.h"
#include "support/QtPrinters.h"
#include "support/Typing.h"
#include "ui/AboutUnit.h"

#include <QApplication>
#include <QScreen>
#include <QWindow>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Sorted because topLevelWidgets promises no order, so that two snapshots can be compared
// directly.
QStringList visibleWindows()
{
    QStringList names;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible())
            names << window->objectName();
    names.sort();
    return names;
}

// Checks the palette as well as the Color property, since the palette is what the field is painted
// with.
bool isNormalColours(TEdit *field)
{
    return field->Color() == TColor::clInfoBk && field->palette().color(QPalette::Base) == toQColor(TColor::clInfoBk)
        && field->palette().color(QPalette::Text) == toQColor(TColor::clBlue);
}

// Clicks a control the way the window system would, through its window: a window that a
// modal box blocks does not get the click.
void clickThroughTheWindow(QWidget *control)
{
    // mapTo turns the centre from the control's coordinates into the window's, which the click on
    // a QWindow expects. windowHandle() is null until the native window exists, so the window must
    // have been shown.
    QWidget *window = control->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, control->mapTo(window, control->rect().center()));
}

// Runs the event loop, calls `close` from inside it, and tells whether the loop then ended.
bool closingEndsTheEventLoop(const std::function<void()> &close)
{
    // Set by the guard timer, which quits the loop after 5 seconds so that a close that ends
    // nothing gives false instead of hanging the test.
    bool timedOut = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        timedOut = true;
        QCoreApplication::quit();
    });
    guard.start(5000);
    // Queued rather than called, so that it runs once exec() is under way; a quit issued before
    // that would have no loop to end.
    QTimer::singleShot(0, qApp, close);
    QApplication::exec();
    return !timedOut;
}

} // namespace

TEST(StartUp, AFreshDataFolderShowsTheDefaultRunAndItsFigures)
{
    MainWindowFixture app;
    TForm1 &form = app.start();
    EXPECT_EQ(app.errors(), QStringList());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.Edit1->Text(), "10000");
    EXPECT_EQ(form.ComboBox1->Text(), "100");
    EXPECT_EQ(form.Edit2->Text(), "0");
    EXPECT_EQ(form.Edit4->Text(), "100");
    EXPECT_EQ(form.Edit5->Text(), "0");
    EXPECT_EQ(form.Edit10->Text(), "10000");
    EXPECT_TRUE(isNormalColours(form.Edit10));
    EXPECT_EQ(form.BitBtn1->text(), "   Готов    ");
}

TEST(StartUp, WithoutADestinationsFileTheTenSelectorsStayEmpty)
{
    MainWindowFixture app;
    TForm1 &form = app.start();
    for (TComboBox *selector : form.RowSelector) {
        SCOPED_TRACE(qPrintable(selector->objectName()));
        EXPECT_EQ(selector->count(), 0);
        // -1 means that nothing is selected.
        EXPECT_EQ(selector->ItemIndex(), -1);
    }
}

TEST(StartUp, TheMainWindowOpensCentredOnTheScreen)
{
    MainWindowFixture app;
    TForm1 &form = app.start();
    // The frame's margins are only dependable once the window is on screen, so the wait comes
    // before frameGeometry() is read.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // manhattanLength adds the two offsets: 15 across and 20 down make 35 and pass, 25 and 20 make
    // 45 and fail.
    EXPECT_LE((form.frameGeometry().center() - screenCentre).manhattanLength(), 40)
        << "window centre " << form.frameGeometry().center().x() << "," << form.frameGeometry().center().y();
}

namespace {

// Runs `whileShown` from inside the about box's modal loop, then closes the box with `close`.
struct ModalVisit
{
    // All four start false, so a visit that never ran fails the checks; this one tells that case
    // apart from a box that was shown wrongly.
    bool ran = false;
    bool modal = false;
    bool centred = false;
    bool mainWindowBlocked = false;
};

ModalVisit visitAboutBox(TForm1 &form, const std::function<void(TForm2 &)> &close)
{
    ModalVisit visit;
    TForm2 &box = *form.Form2;
    // Queued before the menu item is triggered, because trigger() does not return until the modal
    // box closes. The zero timer then fires inside the box's own event loop.
    QTimer::singleShot(0, &form, [&] {
        visit.ran = true;
        visit.modal = QApplication::activeModalWidget() == &box && box.isVisible() && box.isModal();
        const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
        visit.centred = (box.frameGeometry().center() - screenCentre).manhattanLength() <= 40;
        // A click on the exit button must not reach the main window while the box is up.
        clickThroughTheWindow(form.BitBtn2);
        // BitBtn2 closes the main window when a click reaches it, so a window still visible means
        // that the click was held back.
        visit.mainWindowBlocked = form.isVisible();
        // Comes last: it ends the modal loop and lets trigger() return, so the state has to be
        // recorded before it.
        close(box);
    });
    form.about->trigger();
    return visit;
}

} // namespace

TEST(AboutBox, OpensModallyAgainAndAgainAndClosesByItsButtonOrItsFrame)
{
    MainWindowFixture app;
    TForm1 &form = app.start();
    // The button comes round again after the frame close, so each way of closing is followed by
    // another opening or by the final checks.
    const std::function<void(TForm2 &)> closers[] = {
        [](TForm2 &box) { QTest::mouseClick(box.BitBtn1, Qt::LeftButton); },
        [](TForm2 &box) { box.close(); },
        [](TForm2 &box) { QTest::mouseClick(box.BitBtn1, Qt::LeftButton); },
    };
    int showing = 0;
    for (const auto &close : closers) {
        SCOPED_TRACE(testing::Message() << "showing " << ++showing);
        const ModalVisit visit = visitAboutBox(form, close);
        EXPECT_TRUE(visit.ran) << "the menu item returned before the box was shown";
        EXPECT_TRUE(visit.modal);
        EXPECT_TRUE(visit.centred);
        EXPECT_TRUE(visit.mainWindowBlocked);
        // The same TForm2 object serves every showing, so it must be hidden, not destroyed, when
        // closed.
        EXPECT_FALSE(form.Form2->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(form.isVisible());
    }
    EXPECT_EQ(app.errors(), QStringList());
}

TEST(HelpMenu, TheHelpTopicDoesNothing)
{
    MainWindowFixture app;
    TForm1 &form = app.start();
    const QStringList windowsBefore = visibleWindows();
    form.Helptopic->trigger();
    // Lets events already queued run, so that a window opened by one of them would be in the
    // second snapshot.
    QApplication::processEvents();
    EXPECT_EQ(visibleWindows(), windowsBefore);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(app.errors(), QStringList());
    EXPECT_EQ(form.Edit1->Text(), "10000");
    EXPECT_EQ(form.Edit10->Text(), "10000");
}

namespace {

// One parameter of the closing test: the action, and a name that also becomes part of the test's
// name.
struct WayToClose
{
    const char *name;
    std::function<void(TForm1 &)> close;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WayToClose; without it failures would print the struct's raw bytes.
void PrintTo(const WayToClose &way, std::ostream *os)
{
    *os << way.name;
}

class ClosingTheMainWindow : public ::testing::TestWithParam<WayToClose>
{
};

} // namespace

TEST_P(ClosingTheMainWindow, EndsTheProgramAndTheCloseSequenceKeepsTheRun)
{
    MainWindowFixture app;
    TForm1 &form = app.start();
    // Edits the default 10000 by keyboard: End, three Backspaces leave 10, and typing 7 makes 107,
    // a value that the saved file cannot hold by default.
    form.Edit1->setFocus();
    QTest::keyClick(form.Edit1, Qt::Key_End);
    for (int digit = 0; digit < 3; ++digit)
        QTest::keyClick(form.Edit1, Qt::Key_Backspace);
    typeText(form.Edit1, "7");
    ASSERT_EQ(form.Edit1->Text(), "107");

    EXPECT_TRUE(closingEndsTheEventLoop([&] { GetParam().close(form); }));
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(app.errors(), QStringList());

    // Errors are checked again afterwards, so that any raised while stopping count too. The saved
    // file is read only after this.
    app.stop();
    EXPECT_EQ(app.errors(), QStringList());
    const QList<QByteArray> lines = app.readDataFile("lastparams.ini").split('\n');
    ASSERT_GT(lines.size(), 1);
    // The file's lines end in CR LF; splitting at the line feed leaves the carriage return on
    // each. The size check above keeps index 1 in range.
    EXPECT_EQ(lines[1], "107\r");
}

// The last argument names each case after its way of closing, so a name may hold only letters,
// digits and underscores and must not repeat.
INSTANTIATE_TEST_SUITE_P(
    ThreeWays, ClosingTheMainWindow,
    ::testing::Values(WayToClose{"ExitButton", [](TForm1 &form) { clickThroughTheWindow(form.BitBtn2); }},
                      WayToClose{"FileMenuExit", [](TForm1 &form) { form.Exitmenu->trigger(); }},
                      WayToClose{"WindowCloseButton", [](TForm1 &form) { form.close(); }}),
    [](const ::testing::TestParamInfo<WayToClose> &info) { return std::string(info.param.name); });
