#include "controls/Bell.h"
#include "controls/CheckMenuItem.h"
#include "controls/Colour.h"
#include "controls/Selector.h"
#include "controls/TextField.h"
#include "counting/CounterChannel.h"
#include "operator/BigFiguresWindow.h"
#include "support/QtPrinters.h"
#include "testkit/ProgramHarness.h"

#include <QApplication>
#include <QCheckBox>
#include <QScreen>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace dravo {

void PrintTo(const BigFigures &f, std::ostream *os)
{
    *os << "{count " << f.count.toStdString() << ", remaining " << f.remaining.toStdString()
        << (f.nearTheEnd ? " (red)" : "") << ", " << f.destination.toStdString() << " needs " << f.destinationNeeds << '}';
}

namespace {

// Counting a run of 700 to two destinations of 300, from the big figures' window.
class BigFiguresTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // ЦЕНТР and СЕВЕР, in the file's Windows-1251.
        app.writeDataFile("arrow.ini", "\xD6\xC5\xCD\xD2\xD0\r\n\xD1\xC5\xC2\xC5\xD0\r\n");
        app.writeDataFile("lastparams.ini", "1\r\n700\r\n1\r\n1\r\n0\r\n1\r\n");
        app.linkCom1ToDevice();
        app.start();
        app.destinationSelector(1).choose(0);
        app.quantityField(1).write("300");
        app.destinationSelector(2).setEnabled(true);
        app.destinationSelector(2).choose(1);
        app.quantityField(2).write("300");
    }

    BigFiguresWindow &openBigFigures() { return openBigFigures(app); }

    static BigFiguresWindow &openBigFigures(ProgramHarness &program)
    {
        program.menuItem("BigFiguresmenu").trigger();
        auto *window = program.window().findChild<BigFiguresWindow *>(QStringLiteral("BigFigures"));
        if (!window)
            throw std::runtime_error("no big figures window");
        return *window;
    }

    ProgramHarness app;
};

int pixelsOf(const QImage &image, const QColor &colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour;
    return count;
}

} // namespace

TEST_F(BigFiguresTest, FollowTheCountTheRemainingAndTheDestinationBeingFilled)
{
    BigFiguresWindow &big = openBigFigures();
    EXPECT_TRUE(big.isVisible());
    EXPECT_TRUE(big.isWindow());
    EXPECT_EQ(big.figures(), (BigFigures{"0", "700", false, "ЦЕНТР", 300}));

    app.clickMode();
    ASSERT_TRUE(app.port().isOpen()) << testing::PrintToString(app.errorBoxes());
    ASSERT_TRUE(app.sendUntilCount("EX250\r", "250"));
    EXPECT_EQ(big.figures(), (BigFigures{"250", "450", false, "ЦЕНТР", 50}));
    ASSERT_TRUE(app.sendUntilCount("EX350\r", "350"));
    EXPECT_EQ(big.figures(), (BigFigures{"350", "350", false, "СЕВЕР", 250}));
    ASSERT_TRUE(app.sendUntilCount("EX695\r", "695"));
    EXPECT_EQ(big.figures(), (BigFigures{"695", "5", true, "", 0})) << "both destinations done";
}

// Read from five metres on a 1920 × 1080 screen: the digits fill the window they are given,
// and ten or fewer copies to go show red as in the main window.
TEST_F(BigFiguresTest, TheDigitsFillTheWindowAndTheEndShowsRed)
{
    BigFiguresWindow &big = openBigFigures();
    big.resize(1920, 1040);
    QApplication::processEvents();
    EXPECT_GE(big.digitHeight(0), 200) << "count digits";
    EXPECT_GE(big.digitHeight(1), 180) << "remaining digits";
    const QImage normal = big.grab().toImage();
    EXPECT_EQ(pixelsOf(normal, toQColor(Colour::Red)), 0);

    big.resize(800, 450);
    QApplication::processEvents();
    EXPECT_LT(big.digitHeight(0), 200) << "the digits follow the window's size";

    app.clickMode();
    ASSERT_TRUE(app.port().isOpen());
    ASSERT_TRUE(app.sendUntilCount("EX692\r", "692"));
    ASSERT_TRUE(big.figures().nearTheEnd);
    const QImage end = big.grab().toImage();
    EXPECT_GT(pixelsOf(end, toQColor(Colour::Red)), end.width() * end.height() / 5) << "a red band";
    EXPECT_GT(pixelsOf(end, toQColor(Colour::Yellow)), 500) << "yellow digits on it";
}

// The beep is off until the operator turns it on; then it sounds while counting when a
// destination is done and when ten copies are left, and the choice is kept.
TEST_F(BigFiguresTest, TheBeepSoundsForADoneDestinationAndTenLeftOnlyWhenTurnedOn)
{
    CheckMenuItem &signal = static_cast<CheckMenuItem &>(app.menuItem("Signalmenu"));
    EXPECT_FALSE(signal.isOn());
    auto *bell = app.window().findChild<Bell *>();
    ASSERT_NE(bell, nullptr);
    QSignalSpy rung(bell, &Bell::rung);

    app.clickMode();
    ASSERT_TRUE(app.port().isOpen());
    ASSERT_TRUE(app.sendUntilCount("EX300\r", "300"));
    EXPECT_EQ(rung.count(), 0) << "off by default";

    signal.trigger();
    EXPECT_TRUE(signal.isOn());
    ASSERT_TRUE(app.sendUntilCount("EX600\r", "600"));
    EXPECT_EQ(rung.count(), 1) << "the second destination done";
    ASSERT_TRUE(app.sendUntilCount("EX690\r", "690"));
    EXPECT_EQ(rung.count(), 2) << "ten copies left";
    ASSERT_TRUE(app.sendUntilCount("EX695\r", "695"));
    EXPECT_EQ(rung.count(), 2) << "once, not at every copy after";

    app.stop();
    ProgramHarness again(app.dataFolder().path().chopped(QStringLiteral("/kestrova").size()));
    again.start();
    EXPECT_TRUE(static_cast<CheckMenuItem &>(again.menuItem("Signalmenu")).isOn()) << "the choice is kept";
}

// The make-ready mark is taken whichever window of the program is in front, and the big
// figures, read at the press, say it was.
TEST_F(BigFiguresTest, F5FromTheBigFiguresOrTheHistoryMarksWhereTheGoodCopiesBegin)
{
    app.clickMode();
    ASSERT_TRUE(app.port().isOpen()) << testing::PrintToString(app.errorBoxes());
    ASSERT_TRUE(app.sendUntilCount("EX60\r", "60"));
    BigFiguresWindow &big = openBigFigures();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&big));
    EXPECT_EQ(big.figures().goodFrom, QString());
    QTest::keyClick(&big, Qt::Key_F5);
    EXPECT_TRUE(app.statusLine().lastMessage().startsWith(QStringLiteral("Годные с этого места: ")))
        << app.statusLine().lastMessage().toStdString();
    EXPECT_TRUE(big.figures().goodFrom.endsWith(QStringLiteral("(счетчик 60)"))) << big.figures().goodFrom.toStdString();

    ASSERT_TRUE(app.sendUntilCount("EX90\r", "90"));
    app.journalItem().trigger();
    auto *history = app.window().findChild<QWidget *>(QStringLiteral("JournalWindow"));
    ASSERT_NE(history, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(history));
    QTest::keyClick(history, Qt::Key_F5);
    EXPECT_TRUE(app.statusLine().lastMessage().endsWith(QStringLiteral("(счетчик 90)")))
        << app.statusLine().lastMessage().toStdString();
    EXPECT_TRUE(big.figures().goodFrom.endsWith(QStringLiteral("(счетчик 90)")));
}

// The test platform's screen is 800 × 600: the window opens whole on it. The operator's
// place, size and "Поверх других окон" come back at the next opening and the next start,
// ticking the box leaves the window where it is, and a place kept from a larger screen
// is brought onto this one.
TEST_F(BigFiguresTest, OpensOnTheScreenAndComesBackWhereTheOperatorLeftIt)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    BigFiguresWindow &big = openBigFigures();
    EXPECT_TRUE(screen.contains(big.frameGeometry())) << testing::PrintToString(big.frameGeometry());

    const QRect chosen(40, 30, 500, 300);
    big.setGeometry(chosen);
    auto *onTop = big.findChild<QCheckBox *>(QStringLiteral("stayOnTop"));
    ASSERT_NE(onTop, nullptr);
    onTop->click();
    EXPECT_TRUE(big.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(big.isVisible());
    EXPECT_EQ(big.geometry(), chosen) << "ticking moves nothing";
    big.close();
    EXPECT_EQ(openBigFigures().geometry(), chosen) << "opened again";

    const QString home = app.dataFolder().path().chopped(QStringLiteral("/kestrova").size());
    app.stop();
    {
        ProgramHarness again(home);
        again.start();
        BigFiguresWindow &kept = openBigFigures(again);
        EXPECT_EQ(kept.geometry(), chosen) << "started again";
        EXPECT_TRUE(kept.findChild<QCheckBox *>(QStringLiteral("stayOnTop"))->isChecked());
        EXPECT_TRUE(kept.windowFlags() & Qt::WindowStaysOnTopHint);
        kept.setGeometry(1500, 900, 960, 540);
        again.stop();
    }
    ProgramHarness fromALargerScreen(home);
    fromALargerScreen.start();
    const BigFiguresWindow &fitted = openBigFigures(fromALargerScreen);
    EXPECT_TRUE(screen.contains(fitted.frameGeometry())) << testing::PrintToString(fitted.frameGeometry());
}

} // namespace dravo
