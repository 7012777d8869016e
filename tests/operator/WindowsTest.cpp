// Start-up figures, the about box shown modally, and the ways the main window is closed.
#include "controls/Colour.h"
#include "controls/Selector.h"
#include "controls/TextField.h"
#include "operator/MainWindow.h"
#include "support/QtPrinters.h"
#include "support/Typing.h"
#include "testkit/ProgramHarness.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QPlainTextEdit>
#include "operator/OperatorGuide.h"
#include "operator/StatusLine.h"
#include <gtest/gtest.h>

#include <functional>

namespace dravo {

namespace {

QStringList visibleWindows()
{
    QStringList names;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible())
            names << window->objectName();
    names.sort();
    return names;
}

// Compares both the background the field reports and the palette its widget paints with, since a
// field could report one colour and show another.
bool isNormalColours(const TextField &field)
{
    const QPalette &shown = field.widget()->palette();
    return field.background() == Colour::InfoBackground && shown.color(QPalette::Base) == toQColor(Colour::InfoBackground)
        && shown.color(QPalette::Text) == toQColor(Colour::Blue);
}

// Clicks a control the way the window system would, through its window: a window that a
// modal box blocks does not get the click.
void clickThroughTheWindow(QWidget *control)
{
    QWidget *window = control->window();
    // The event goes to the native window, so the centre of the control has to be given in that
    // window's coordinates.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, control->mapTo(window, control->rect().center()));
}

// Runs the event loop, calls `close` from inside it, and tells whether the loop then ended.
bool closingEndsTheEventLoop(const std::function<void()> &close)
{
    bool timedOut = false;
    QTimer guard;
    guard.setSingleShot(true);
    // Without this guard a way of closing that does not end the loop would hang the whole test
    // run; now the loop is ended after five seconds and the result is false.
    QObject::connect(&guard, &QTimer::timeout, [&] {
        timedOut = true;
        QCoreApplication::quit();
    });
    guard.start(5000);
    // Queued rather than called here, because a quit requested before exec() has started has no
    // effect and the loop would then run until the guard fires.
    QTimer::singleShot(0, qApp, close);
    QApplication::exec();
    return !timedOut;
}

} // namespace

TEST(StartUp, AFreshDataFolderShowsTheDefaultRunAndItsFigures)
{
    ProgramHarness app;
    MainWindow &form = app.start();
    EXPECT_EQ(app.errorBoxes(), QStringList());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(app.runField().text(), "10000");
    EXPECT_EQ(app.bundleSizeSelector().choice(), "100");
    EXPECT_EQ(app.countField().text(), "0");
    // 10000 in bundles of 100 makes 100 full bundles with nothing left over, and with a count of 0
    // the whole run remains.
    EXPECT_EQ(app.bundlesField().text(), "100");
    EXPECT_EQ(app.remainderField().text(), "0");
    EXPECT_EQ(app.remainingField().text(), "10000");
    EXPECT_TRUE(isNormalColours(app.remainingField()));
    // The spaces around the word are part of the caption and of the comparison.
    EXPECT_EQ(app.modeButton().text(), "   Готов    ");
}

TEST(StartUp, WithoutADestinationsFileTheTenSelectorsStayEmpty)
{
    ProgramHarness app;
    app.start();
    // Rows are numbered from 1, not from 0. An empty selector has no position, which it reports as
    // -1, and its choice is an empty string.
    for (int row = 1; row <= 10; ++row) {
        SCOPED_TRACE(row);
        const Selector &selector = app.destinationSelector(row);
        EXPECT_EQ(selector.count(), 0);
        EXPECT_EQ(selector.position(), -1);
        EXPECT_EQ(selector.choice(), "");
    }
}

TEST(StartUp, TheMainWindowOpensCentredOnTheScreen)
{
    ProgramHarness app;
    MainWindow &form = app.start();
    // The frame is known for certain once the window system has shown the window; measured
    // earlier, the centre could be off by the title bar and borders.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // The tolerance is the sum of both distances: 25 pixels across and 10 down make 35 and pass,
    // 25 and 20 make 45 and fail.
    EXPECT_LE((form.frameGeometry().center() - screenCentre).manhattanLength(), 40)
        << "window centre " << form.frameGeometry().center().x() << "," << form.frameGeometry().center().y();
}

namespace {

// Runs `whileShown` from inside the about box's modal loop, then closes the box with `close`.
struct ModalVisit
{
    // All four start as false, so a visit that never took place fails the checks instead of
    // passing them unseen.
    bool ran = false;
    bool modal = false;
    bool centred = false;
    bool mainWindowBlocked = false;
};

// Opens the about box through its menu item, looks at it while it is up, and closes it with the
// given function. The observations are returned rather than asserted here, so that the caller can
// check them under its own trace.
ModalVisit visitAboutBox(ProgramHarness &app, const std::function<void(QDialog &)> &close)
{
    ModalVisit visit;
    MainWindow &form = app.window();
    QDialog &box = app.aboutBox();
    QPushButton &exitButton = app.exitButton();
    // Queued before the trigger below, which does not return while the box is open: the zero timer
    // fires inside the modal loop of the box.
    QTimer::singleShot(0, &form, [&] {
        visit.ran = true;
        visit.modal = QApplication::activeModalWidget() == &box && box.isVisible() && box.isModal();
        const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
        visit.centred = (box.frameGeometry().center() - screenCentre).manhattanLength() <= 40;
        // A click on the exit button must not reach the main window while the box is up.
        clickThroughTheWindow(&exitButton);
        // The exit button closes the main window, so a window that is still visible shows that the
        // click was held back.
        visit.mainWindowBlocked = form.isVisible();
        // This has to close the box, or its modal loop would go on and the trigger would not
        // return.
        close(box);
    });
    app.aboutItem().trigger();
    return visit;
}

} // namespace

TEST(AboutBox, OpensModallyAgainAndAgainAndClosesByItsButtonOrItsFrame)
{
    ProgramHarness app;
    MainWindow &form = app.start();
    QDialog &box = app.aboutBox();
    auto *closeButton = box.findChild<QPushButton *>("BitBtn1");
    ASSERT_NE(closeButton, nullptr);
    // The button comes twice, before and after the frame, so the same box is reopened after each
    // way of closing it.
    const std::function<void(QDialog &)> closers[] = {
        [closeButton](QDialog &) { QTest::mouseClick(closeButton, Qt::LeftButton); },
        [](QDialog &shown) { shown.close(); },
        [closeButton](QDialog &) { QTest::mouseClick(closeButton, Qt::LeftButton); },
    };
    int showing = 0;
    for (const auto &close : closers) {
        SCOPED_TRACE(testing::Message() << "showing " << ++showing);
        const ModalVisit visit = visitAboutBox(app, close);
        EXPECT_TRUE(visit.ran) << "the menu item returned before the box was shown";
        EXPECT_TRUE(visit.modal);
        EXPECT_TRUE(visit.centred);
        EXPECT_TRUE(visit.mainWindowBlocked);
        EXPECT_FALSE(box.isVisible());
        // A box that was hidden but still counted as modal would keep the main window from taking
        // clicks.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(form.isVisible());
    }
    EXPECT_EQ(app.errorBoxes(), QStringList());
}

// The help topic opens the operator's guide beside the window, which goes on working.
TEST(HelpMenu, TheHelpTopicOpensTheOperatorsGuide)
{
    ProgramHarness app;
    app.start();
    app.helpItem().trigger();
    QApplication::processEvents();
    auto *guide = app.window().findChild<OperatorGuide *>(QStringLiteral("OperatorGuide"));
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->isVisible());
    EXPECT_EQ(guide->windowTitle(), QStringLiteral("Справка"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the counting window stays usable";
    const QString text = guide->text();
    // Words the operator meets on the screen and the settings of the line to the counter. They are
    // narrow UTF-8 literals, hence the conversion before the search.
    for (const char *told : {"Обнулить", "Сброс", "9600 бит/с, 8 бит данных, без четности, 1 стоповый", "ME", "EX",
                             "387,359 мм", "Осталось", "Разница", "Продолжить тираж", "Задание…", "Крупные цифры",
                             "Сигнал", "Устройство…", "F5"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(told))) << told;
    EXPECT_EQ(app.errorBoxes(), QStringList());

    // Asked again: the same guide, not a second one.
    app.helpItem().trigger();
    // Counted among the children of the window, where a second guide would be found even if it
    // were hidden.
    EXPECT_EQ(app.window().findChildren<OperatorGuide *>().size(), 1);
}

// The status line's last hundred messages, from the help menu or a click on the line:
// with their times, repeats folded, to read and to copy.
TEST(HelpMenu, TheMessagesListTheLastHundredWithTheirTimes)
{
    ProgramHarness app;
    QDateTime now(QDate(2026, 12, 16), QTime(14, 0, 0));
    MainWindowSetup setup = app.setup();
    // Captures now by reference, so each step of the clock below reaches the running program. The
    // setup has to be complete before start() takes it.
    setup.clock = [&] { return now; };
    app.start(setup);
    StatusLine &line = app.statusLine();
    // Message n is shown n seconds after 14:00:00, so message 6 carries 14:00:06 and message 105
    // carries 14:01:45.
    for (int message = 1; message <= 105; ++message) {
        now = now.addSecs(1);
        line.showError(QStringLiteral("Сообщение %1").arg(message));
    }
    now = now.addSecs(1);
    // The same text as the last one: it folds into that entry, which moves on to 14:01:46 and is
    // marked ×2, and it pushes no other message out.
    line.showError(QStringLiteral("Сообщение 105"));

    QTest::mouseClick(&line, Qt::LeftButton);
    auto *dialog = app.window().findChild<QDialog *>(QStringLiteral("MessagesDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    auto *list = dialog->findChild<QPlainTextEdit *>(QStringLiteral("messagesList"));
    ASSERT_NE(list, nullptr);
    const QStringList lines = list->toPlainText().split(u'\n');
    // 105 different texts with room for 100 leave out the five oldest, so the list begins with
    // message 6.
    ASSERT_EQ(lines.size(), 100);
    EXPECT_EQ(lines.first(), QStringLiteral("16.12.2026 14:00:06  Сообщение 6."));
    EXPECT_EQ(lines.last(), QStringLiteral("16.12.2026 14:01:46  Сообщение 105.  (×2 подряд)"));
    EXPECT_TRUE(list->isReadOnly());
    EXPECT_TRUE(list->textInteractionFlags() & Qt::TextSelectableByMouse);
    // Hidden first, so that the check below proves that the menu item opens the list as the click
    // did.
    dialog->hide();

    app.menuItem("Messagesmenu").trigger();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(app.errorBoxes(), QStringList());
}

namespace {

// Opens the list through the menu and returns its lines. If there is no list, the result is empty
// and the caller's check of the size fails instead of a null pointer being read.
QStringList listedMessages(ProgramHarness &app)
{
    app.menuItem("Messagesmenu").trigger();
    auto *list = app.window().findChild<QPlainTextEdit *>(QStringLiteral("messagesList"));
    return list ? list->toPlainText().split(u'\n') : QStringList();
}

} // namespace

// A technician asks for the messages after the program was started again: the last hundred
// are still there, with their times and repeats, and a damaged file is said, not hidden.
TEST(HelpMenu, TheMessagesOutliveARestart)
{
    QDateTime now(QDate(2026, 12, 16), QTime(14, 0, 0));
    // Outlives all three harnesses, so each later program finds the files the earlier one left.
    // The blocks below end one program before the next starts.
    QTemporaryDir home;
    {
        ProgramHarness app(home.path());
        MainWindowSetup setup = app.setup();
        setup.clock = [&] { return now; };
        app.start(setup);
        for (int message = 1; message <= 104; ++message) {
            now = now.addSecs(1);
            app.statusLine().showError(QStringLiteral("Сообщение %1").arg(message));
        }
        // The clock has not moved since the loop, so the repeat keeps 14:01:44. With 104 texts the
        // four oldest drop out and the list begins with message 5.
        app.statusLine().showError(QStringLiteral("Сообщение 104"));
        app.stop();
    }
    {
        ProgramHarness again(home.path());
        MainWindowSetup setup = again.setup();
        // A minute later than the first run: had the messages been stamped again on loading, the
        // times checked below would be wrong.
        setup.clock = [&] { return now.addSecs(60); };
        again.start(setup);
        const QStringList lines = listedMessages(again);
        ASSERT_EQ(lines.size(), 100);
        EXPECT_EQ(lines.first(), QStringLiteral("16.12.2026 14:00:05  Сообщение 5."));
        EXPECT_EQ(lines.last(), QStringLiteral("16.12.2026 14:01:44  Сообщение 104.  (×2 подряд)"));
        EXPECT_EQ(again.errorBoxes(), QStringList());
        again.stop();
    }
    ProgramHarness damaged(home.path());
    // The JSON breaks off in the middle of a string, as a file does whose writing was cut short.
    damaged.writeDataFile(QStringLiteral("messages.json"), "[{\"at\": \"2026-12-16T14:0");
    MainWindowSetup setup = damaged.setup();
    setup.clock = [&] { return now.addSecs(120); };
    damaged.start(setup);
    const QStringList lines = listedMessages(damaged);
    // Nothing of the damaged file is listed, just the message about it, stamped by the new clock:
    // 14:01:44 and 120 s is 14:03:44.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("16.12.2026 14:03:44  Сообщения прошлого запуска не прочесть: файл ")))
        << lines.first().toStdString();
    EXPECT_TRUE(lines.first().endsWith(QStringLiteral("messages.json поврежден."))) << lines.first().toStdString();
}

// Every window of the program opens with its title bar and left edge on the screen, whole
// where it is not larger than the screen: the test platform's is 800 × 600.
TEST(Windows, EveryWindowOpensInsideTheScreen)
{
    ProgramHarness app;
    app.start();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    app.journalItem().trigger();
    auto *history = app.window().findChild<QWidget *>(QStringLiteral("JournalWindow"));
    ASSERT_NE(history, nullptr);
    ASSERT_TRUE(history->isVisible());
    EXPECT_GE(history->frameGeometry().left(), screen.left()) << testing::PrintToString(history->frameGeometry());
    EXPECT_GE(history->frameGeometry().top(), screen.top()) << testing::PrintToString(history->frameGeometry());
    // The journal cannot shrink below its minimum size, so on a smaller screen just its left and
    // top edges are required to be inside.
    if (history->minimumWidth() <= screen.width() && history->minimumHeight() <= screen.height())
        EXPECT_TRUE(screen.contains(history->frameGeometry())) << testing::PrintToString(history->frameGeometry());

    // Plain widgets, to show that the rule covers any window and not just classes of the program.
    // Declared after app, they are destroyed before the main window, their parent.
    QWidget leftAbove(&app.window(), Qt::Window);
    // 500 × 300 fits the screen, so it is enough to move this window right and down.
    leftAbove.setGeometry(-109, -30, 500, 300);
    leftAbove.show();
    EXPECT_TRUE(screen.contains(leftAbove.frameGeometry())) << testing::PrintToString(leftAbove.frameGeometry());
    QWidget tooLarge(&app.window(), Qt::Window);
    // Wider and higher than 800 × 600, so moving is not enough: the window has to be made smaller
    // as well.
    tooLarge.setGeometry(300, 200, 1280, 1024);
    tooLarge.show();
    EXPECT_TRUE(screen.contains(tooLarge.frameGeometry())) << testing::PrintToString(tooLarge.frameGeometry());
}

namespace {

// One way for the operator to leave the program; the name also becomes the suffix of the test's
// name.
struct WayToClose
{
    const char *name;
    std::function<void(ProgramHarness &)> close;
};

// GoogleTest finds this by the type of its argument and prints the name in a failure, where it
// would otherwise dump the bytes of the struct.
void PrintTo(const WayToClose &way, std::ostream *os)
{
    *os << way.name;
}

class ClosingTheMainWindow : public ::testing::TestWithParam<WayToClose>
{
};

} // namespace

TEST_P(ClosingTheMainWindow, EndsTheProgramAndTheCloseSequenceKeepsTheRunOnce)
{
    ProgramHarness app;
    MainWindow &form = app.start();
    // The file already exists after the start, its second line holding the run. This copy is what
    // the file must still equal when the window has closed.
    const QByteArray paramsAtStart = app.readDataFile("lastparams.ini");
    ASSERT_TRUE(paramsAtStart.startsWith("1\r\n10000\r\n")) << paramsAtStart.constData();

    QWidget *runField = app.runField().widget();
    runField->setFocus();
    // From the end of 10000 three backspaces leave 10, and the 7 makes 107: a value that is
    // neither the default nor in the file yet.
    QTest::keyClick(runField, Qt::Key_End);
    for (int digit = 0; digit < 3; ++digit)
        QTest::keyClick(runField, Qt::Key_Backspace);
    typeText(runField, "7");
    ASSERT_EQ(app.runField().text(), "107");

    // The harness does not run the program's own event loop here, so the test runs one and closes
    // the window from inside it.
    EXPECT_TRUE(closingEndsTheEventLoop([&] { GetParam().close(app); }));
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(app.errorBoxes(), QStringList());
    // The close sequence belongs after the event loop, not to the closing of the window.
    EXPECT_EQ(app.readDataFile("lastparams.ini"), paramsAtStart);

    // What the program body runs once its event loop has returned.
    app.program().finish();
    EXPECT_EQ(app.errorBoxes(), QStringList());
    const QByteArray saved = app.readDataFile("lastparams.ini");
    // Splitting at the line feed leaves the carriage return on each line, hence the 107 with \r
    // below.
    const QList<QByteArray> lines = saved.split('\n');
    ASSERT_GT(lines.size(), 1);
    EXPECT_EQ(lines[1], "107\r");

    // A second run would write the six values over these lines again.
    const QByteArray laterFile = "0\r\n555\r\n0\r\n0\r\n0\r\n0\r\n";
    app.writeDataFile("lastparams.ini", laterFile);
    app.program().finish();
    // Stopping the harness is included on purpose: neither it nor the second finish() may write
    // the file again.
    app.stop();
    EXPECT_EQ(app.errorBoxes(), QStringList());
    EXPECT_EQ(app.readDataFile("lastparams.ini"), laterFile) << "the close sequence ran more than once";
}

// Test names may hold letters and digits but no spaces, so the names of the ways are written as
// one word.
INSTANTIATE_TEST_SUITE_P(
    ThreeWays, ClosingTheMainWindow,
    ::testing::Values(
        WayToClose{"ExitButton", [](ProgramHarness &app) { clickThroughTheWindow(&app.exitButton()); }},
        WayToClose{"FileMenuExit", [](ProgramHarness &app) { app.exitItem().trigger(); }},
        WayToClose{"WindowCloseButton", [](ProgramHarness &app) { app.window().close(); }}),
    [](const ::testing::TestParamInfo<WayToClose> &info) { return std::string(info.param.name); });

} // namespace dravo
