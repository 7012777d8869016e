/*
 * Checks the wording, colour and lifetime of what the operator's status line shows. An ordinary
 * error is red news until a good message arrives five seconds or more after it, then becomes a
 * grey past error. A lost device and a lasting error do not age that way: the first ends by a
 * return to Ready, the second by a call that names it. Offers, notices, the speed and the repeat
 * count share the line, so the tests also fix which text gives way to which.
 */
#include "operator/StatusLine.h"
#include "support/QtPrinters.h"

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

namespace dravo {

using namespace std::chrono_literals;

namespace {

const QColor red(255, 0, 0);
const QColor grey(128, 128, 128);

// A status line on a clock the test moves.
class StatusLineTest : public ::testing::Test
{
protected:
    // The start time appears in the expected texts as 14:32:05; later times there are this one
    // plus the waits made before the message.
    QDateTime now{QDate(2026, 12, 16), QTime(14, 32, 5)};
    QWidget window;
    // Declared last on purpose: its clock reads now, and it must be destroyed before window, which
    // would otherwise delete a child widget that is not on the heap.
    StatusLine line{&window, [this] { return now; }};

    // Moves the clock without sleeping or running events, so a message ages when the line is next
    // told something.
    void wait(std::chrono::milliseconds span) { now = now.addMSecs(span.count()); }
    QColor colour() const { return line.palette().color(QPalette::WindowText); }
};

} // namespace

TEST_F(StatusLineTest, AnErrorShowsWithItsTimeInRed)
{
    line.showError("'x' is not a valid integer value");
    EXPECT_EQ(line.text(), "14:32:05 'x' is not a valid integer value.");
    EXPECT_EQ(colour(), red);
    EXPECT_FALSE(line.showsPastError());
}

TEST_F(StatusLineTest, GoodMessagesForFiveSecondsMakeAnErrorPast)
{
    line.showError("'x' is not a valid integer value");
    wait(4900ms);
    line.noteGoodMessage();
    EXPECT_EQ(colour(), red) << "still news before five seconds";
    // 4900 ms was too early and these 100 ms make exactly 5000, so the limit itself already counts
    // as past.
    wait(100ms);
    line.noteGoodMessage();
    EXPECT_EQ(line.text(), "последняя ошибка 14:32:05: 'x' is not a valid integer value.");
    EXPECT_EQ(colour(), grey);
    EXPECT_TRUE(line.showsPastError());

    // A new error is news again, with its own time.
    wait(1min);
    // 5 s and then 1 min after 14:32:05 gives 14:33:10; the old time must not stay with the new
    // text.
    line.showError("'y' is not a valid integer value");
    EXPECT_EQ(line.text(), "14:33:10 'y' is not a valid integer value.");
    EXPECT_EQ(colour(), red);
}

TEST_F(StatusLineTest, WithoutGoodMessagesAnErrorStaysNews)
{
    line.showError("'x' is not a valid integer value");
    wait(10min);
    // Time alone does not age an error: ten minutes without a good message may mean that nothing
    // works yet.
    EXPECT_EQ(colour(), red);
    EXPECT_FALSE(line.showsPastError());
}

TEST_F(StatusLineTest, TheRepeatCounterCountsOneTextInARowAndSaysSo)
{
    for (int i = 0; i < 3; ++i) {
        line.showError("'?' is not a valid integer value");
        wait(1s);
    }
    // The three errors came at :05, :06 and :07. The line shows the time of the latest one,
    // although the clock already stands at :08.
    EXPECT_EQ(line.text(), "14:32:07 '?' is not a valid integer value.  (×3 подряд)");
    line.showError("'!' is not a valid integer value");
    EXPECT_EQ(line.repeats(), 1);
    // The same text as before, but another came between, so the count starts again at 1 and the
    // suffix goes.
    line.showError("'?' is not a valid integer value");
    EXPECT_EQ(line.repeats(), 1);
    EXPECT_EQ(line.text(), "14:32:08 '?' is not a valid integer value.");
}

TEST_F(StatusLineTest, ALostDeviceStaysRedUntilTheOperatorReturnsToReady)
{
    line.showDeviceLost("Связь с портом /dev/ttyUSB0 потеряна: устройство отключено");
    wait(1min);
    // This would turn an ordinary error grey after a minute; a lost device must ignore it.
    line.noteGoodMessage();
    EXPECT_EQ(colour(), red);
    EXPECT_EQ(line.text(), "14:32:05 Связь с портом /dev/ttyUSB0 потеряна: устройство отключено.");

    // Ready works in two steps: the first entry makes the loss a past error, which the operator
    // can still read, and the second clears it.
    line.readyEntered();
    EXPECT_EQ(colour(), grey);
    EXPECT_EQ(line.text(), "последняя ошибка 14:32:05: Связь с портом /dev/ttyUSB0 потеряна: устройство отключено.");
    line.readyEntered();
    EXPECT_EQ(line.text(), "");
}

TEST_F(StatusLineTest, ReadyClearsAPastErrorAndANewSessionClearsEverything)
{
    line.showError("'x' is not a valid integer value");
    wait(5s);
    line.noteGoodMessage();
    ASSERT_TRUE(line.showsPastError());
    line.readyEntered();
    EXPECT_EQ(line.text(), "");
    EXPECT_EQ(line.lastMessage(), "");

    line.showError("'x' is not a valid integer value");
    // Unlike Ready after a past error, a new session also drops an error that is still red,
    // together with its repeat count.
    line.sessionStarted();
    EXPECT_EQ(line.text(), "");
    EXPECT_EQ(line.repeats(), 0);
}

TEST_F(StatusLineTest, KeepsOneHeightAndRoomBelowDescenders)
{
    line.resize(700, line.sizeHint().height());
    // The height of the empty line is the reference: a message that changed it would shift the
    // layout around it.
    const int emptyHeight = line.height();
    line.showDeviceLost("Связь с портом /dev/ttyUSB0 потеряна: устройство отключено (ру, gjpqy)");
    EXPECT_EQ(line.sizeHint().height(), emptyHeight);
    EXPECT_EQ(line.minimumHeight(), line.maximumHeight());

    const QImage image = line.grab().toImage();
    int lowestTextRow = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Smoothed glyph edges blend red with the background, so a pixel counts as text when
            // red clearly dominates, not when it is pure red.
            if (pixel.red() > 150 && pixel.green() < 100 && pixel.blue() < 100)
                lowestTextRow = y;
        }
    }
    ASSERT_GE(lowestTextRow, 0) << "no text drawn";
    // Rows run from 0 to height - 1, so one free row must remain: in an image 20 high the text may
    // reach row 18, not 19.
    EXPECT_LE(lowestTextRow, image.height() - 2) << "the descenders touch the bottom edge";
}

// A notice may stand for the rest of a run: the speed and the time to the end keep their
// place beside it, and it is the notice that is shortened.
TEST_F(StatusLineTest, TheSpeedKeepsItsPlaceBesideALongStandingNotice)
{
    line.resize(700, line.sizeHint().height());
    const QString speed = QStringLiteral("12 000 экз/ч · до конца 25 мин");
    line.showSpeed(speed);
    line.showNotice(QStringLiteral("Связь с устройством /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0 "
                                   "восстановлена, счет продолжается"));
    EXPECT_EQ(line.shownSpeed(), speed);
    // The drawn text is cut with an ellipsis, while the tooltip checked next keeps the notice to
    // its end.
    EXPECT_TRUE(line.drawnText().endsWith(QStringLiteral("…"))) << line.drawnText().toStdString();
    EXPECT_TRUE(line.toolTip().endsWith(QStringLiteral("счет продолжается."))) << line.toolTip().toStdString();
}

TEST_F(StatusLineTest, AnOfferStandsBeforeAnErrorUntilANoticeOrASessionTakesItsPlace)
{
    const QString offer = "Тираж не закончен: отсчитано 350 из 1000. Продолжить его: Файл → Продолжить тираж";
    line.showOffer(offer);
    EXPECT_EQ(line.text(), offer);
    line.showLastingError("Общий журнал: не подключиться к серверу");
    // Offer and error share the line, the offer first and without a time, three spaces between
    // them.
    EXPECT_EQ(line.text(), offer + "   14:32:05 Общий журнал: не подключиться к серверу.");
    EXPECT_EQ(colour(), red);
    // A port that would not open leaves the operator in Ready, the offer still there.
    line.showError("Порт COM1 не открыт");
    line.readyEntered();
    EXPECT_TRUE(line.text().startsWith(offer)) << line.text().toStdString();

    line.showNotice("Тираж продолжен: отсчитано 350 из 1000");
    // The notice replaces the offer and the errors beside it, the lasting one included.
    EXPECT_EQ(line.text(), "14:32:05 Тираж продолжен: отсчитано 350 из 1000.");
    line.showOffer(offer);
    line.sessionStarted();
    EXPECT_EQ(line.text(), "");
}

TEST_F(StatusLineTest, AnErrorOfALastingStateStaysNewsUntilItEndsAndComesBackFromUnderAnother)
{
    const QString outage = "Общий журнал: не подключиться к серверу";
    line.showLastingError(outage);
    wait(1min);
    line.noteGoodMessage();
    // Neither a good message, a new session nor Ready may end a state that still lasts; its first
    // time stays as well.
    line.sessionStarted();
    line.readyEntered();
    EXPECT_EQ(line.text(), "14:32:05 Общий журнал: не подключиться к серверу.");
    EXPECT_EQ(colour(), red);

    // An error of the counter over it goes past as any; the state that lasts shows again.
    line.showError("'x' is not a valid integer value");
    wait(5s);
    line.noteGoodMessage();
    EXPECT_EQ(line.text(), "14:32:05 Общий журнал: не подключиться к серверу.");
    EXPECT_EQ(colour(), red);
    // Gone from the line, the counter's error is still kept in the list of messages.
    EXPECT_EQ(line.lastMessages().back().message, "'x' is not a valid integer value");

    // The end is matched by text, so the end of one problem cannot grey out another that still
    // lasts.
    line.lastingErrorEnded("Общий журнал: другая ошибка");
    EXPECT_EQ(colour(), red) << "another problem's end";
    line.lastingErrorEnded(outage);
    EXPECT_EQ(line.text(), "последняя ошибка 14:32:05: Общий журнал: не подключиться к серверу.");
    EXPECT_EQ(colour(), grey);
}

} // namespace dravo
