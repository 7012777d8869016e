// What the operator sees of controls that take no input, of figures wider than their
// fields, of the status line and of the classic look, checked on the pixels the program draws.
#include "controls/Selector.h"
#include "controls/TextField.h"
#include "counting/CounterChannel.h"
#include "operator/StatusLine.h"
#include "support/QtPrinters.h"
#include "testkit/ProgramHarness.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <set>

namespace dravo {

namespace {

const QColor navy(0, 0, 128);
const QColor blue(0, 0, 255);
const QColor grayText(128, 128, 128);
const QColor infoBackground(255, 255, 225);

QImage picture(QWidget &widget)
{
    // grab() paints the widget and its children afresh, so nothing lying over it on the screen can
    // get into the picture.
    return widget.grab().toImage();
}

int pixelsOf(const QImage &image, const QColor &colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour;
    }
    return count;
}

// Pixels of a dark blue text, antialiased edges included, and of a black one.
int navyishPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The limits leave room for some background mixed into the navy: four parts navy and
            // one part white give about 51, 51, 153, which still counts.
            count += c.red() < 70 && c.green() < 70 && c.blue() > 90;
        }
    }
    return count;
}

int blackishPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Navy's blue of 128 is far above the limit, so navy strokes are not counted as black.
            count += c.red() < 40 && c.green() < 40 && c.blue() < 40;
        }
    }
    return count;
}

// Enough pixels of a text's colour to be its strokes, not a stray edge.
constexpr int strokes = 8;

QByteArray lastParams(const char *run)
{
    // Six lines, each with its CR LF and the run in the second: "10000" gives -1, 10000, 1, -1, 0,
    // 1.
    return QByteArray("-1\r\n") + run + "\r\n1\r\n-1\r\n0\r\n1\r\n";
}

} // namespace

TEST(DisabledLook, ARowNotYetOpenDrawsItsTextGreyOnItsOwnBackground)
{
    ProgramHarness app;
    app.writeDataFile("arrow.ini", "ЦЕНТР\r\nСЕВЕР\r\n");
    app.start();

    // Right after the start row 1 is open and row 2 is not, so one program shows both looks side
    // by side.
    const QImage open = picture(*app.quantityField(1).widget());
    const QImage closed = picture(*app.quantityField(2).widget());
    EXPECT_GE(pixelsOf(open, navy), strokes);
    EXPECT_EQ(pixelsOf(open, grayText), 0);
    EXPECT_GE(pixelsOf(closed, grayText), strokes) << "row 2 looks as open as row 1";
    EXPECT_EQ(pixelsOf(closed, navy), 0);
    // More than half of the closed field still has its normal background, so it is the text that
    // turns grey and not the field.
    EXPECT_GT(pixelsOf(closed, infoBackground), closed.width() * closed.height() / 2);

    // The same for a selector: with a name shown, row 3's is grey while row 1's is navy.
    app.destinationSelector(1).choose(0);
    // A name is set by code although row 3 is closed, because a selector without text would have
    // no strokes of either colour to count.
    app.destinationSelector(3).choose(0);
    EXPECT_GE(pixelsOf(picture(app.destinationSelector(1)), navy), strokes);
    EXPECT_GE(pixelsOf(picture(app.destinationSelector(3)), grayText), strokes);
    EXPECT_EQ(pixelsOf(picture(app.destinationSelector(3)), navy), 0);
}

TEST(DisabledLook, CountingGreysWhatIsLockedItselfAndLeavesThePanelAndReadOnlyFieldsAsTheyLook)
{
    ProgramHarness app;
    app.writeDataFile("arrow.ini", "ЦЕНТР\r\nСЕВЕР\r\n");
    app.linkCom1ToDevice();
    app.start();
    app.destinationSelector(1).choose(0);
    app.quantityField(1).write("300");
    // No caret blinking in a grab.
    app.exitButton().setFocus();

    // These are pictured before counting and compared by index afterwards, so `inReady` has to
    // follow the order of this list.
    const std::vector<QWidget *> unchanged = {app.runField().widget(),      app.quantityField(1).widget(),
                                              &app.destinationSelector(1),   app.totalField().widget(),
                                              app.differenceField().widget(), &app.listButton(),
                                              &app.rowsResetButton(),        &app.widget("Label19"),
                                              &app.widget("Label21")};
    std::vector<QImage> inReady;
    for (QWidget *control : unchanged)
        inReady.push_back(picture(*control));
    const QImage zeroInReady = picture(app.zeroButton());
    // No grey while ready: the grey strokes found later are then due to the locking.
    EXPECT_EQ(pixelsOf(picture(app.bundleSizeSelector()), grayText), 0);

    app.clickMode();
    // If the port had not opened, counting would not have begun, and the unchanged pictures below
    // would prove nothing.
    ASSERT_TRUE(app.port().isOpen()) << testing::PrintToString(app.errorBoxes());
    // The focus returns to where it was for the first pictures, so that neither a caret nor a
    // focus frame makes them differ.
    app.exitButton().setFocus();

    for (std::size_t i = 0; i < unchanged.size(); ++i) {
        SCOPED_TRACE(unchanged[i]->objectName().toStdString());
        EXPECT_EQ(picture(*unchanged[i]), inReady[i]) << "looks different while counting";
    }
    for (QWidget *locked : {static_cast<QWidget *>(&app.bundleSizeSelector()),
                            static_cast<QWidget *>(&app.formatSelector()),
                            static_cast<QWidget *>(&app.zeroButton())}) {
        SCOPED_TRACE(locked->objectName().toStdString());
        EXPECT_GE(pixelsOf(picture(*locked), grayText), strokes);
        // Both counts must be 0 for the sum to be 0: no stroke keeps either of the two blues.
        EXPECT_EQ(pixelsOf(picture(*locked), blue) + pixelsOf(picture(*locked), navy), 0);
    }
    EXPECT_NE(picture(app.zeroButton()), zeroInReady);
}

TEST(DisabledLook, ClickingWhatIsLockedWhileCountingChangesNothing)
{
    ProgramHarness app;
    app.writeDataFile("lastparams.ini", lastParams("10000"));
    app.linkCom1ToDevice();
    app.start();
    app.clickMode();
    ASSERT_TRUE(app.port().isOpen()) << testing::PrintToString(app.errorBoxes());
    // The count is brought to 40 before the clicks, so that a reset to zero would show as a
    // changed text.
    ASSERT_TRUE(app.sendUntilCount("EX40\r", "40"));
    QWidget *focused = QApplication::focusWidget();
    const std::vector<TextField *> fields = {&app.runField(),       &app.countField(),          &app.bundlesField(),
                                            &app.remainderField(), &app.remainingField(),      &app.countedBundlesField(),
                                            &app.quantityField(1), &app.quantityField(2),      &app.totalField(),
                                            &app.differenceField()};
    QStringList before;
    for (const TextField *field : fields)
        before << field->text();

    for (QWidget *locked : {static_cast<QWidget *>(&app.bundleSizeSelector()), static_cast<QWidget *>(&app.formatSelector()),
                            static_cast<QWidget *>(&app.zeroButton()), app.quantityField(1).widget(),
                            app.quantityField(2).widget(), static_cast<QWidget *>(&app.destinationSelector(2)),
                            static_cast<QWidget *>(&app.rowsResetButton())}) {
        SCOPED_TRACE(locked->objectName().toStdString());
        QTest::mouseClick(locked, Qt::LeftButton);
        // The key goes to whichever widget has the focus after the click, as with a real keyboard.
        // Had a locked field taken the focus, the 5 could end up in it.
        QTest::keyClicks(QApplication::focusWidget(), "5");
    }
    QStringList after;
    for (const TextField *field : fields)
        after << field->text();
    EXPECT_EQ(after, before);
    EXPECT_EQ(QApplication::focusWidget(), focused);
    // A click on a locked selector must not open its list either, and an open list would be the
    // active popup here.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(app.errorBoxes(), QStringList());
}

TEST(Figures, AFigureWiderThanItsFieldShowsItsBeginning)
{
    ProgramHarness app;
    app.start();
    app.exitButton().setFocus();
    const struct
    {
        // `beginning` holds the first characters of `whole` and is short enough to fit the field.
        TextField &field;
        const char *whole;
        const char *beginning;
    } cases[] = {
        {app.linearMetresField(), "-774718,00", "-77"},
        {app.squareMetresField(), "1301526,24", "130"},
        {app.remainingField(), "123456789012", "123"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.whole);
        TextField &field = c.field;
        // The short text serves as the reference. If the field showed the end of 123456789012
        // instead of its start, the left third would no longer match the picture of 123.
        field.write(QString::fromLatin1(c.beginning));
        const QImage beginning = picture(*field.widget());
        field.write(QString::fromLatin1(c.whole));
        const QImage whole = picture(*field.widget());
        // The left third shows the same first characters either way.
        const QRect left(0, 0, whole.width() / 3, whole.height());
        EXPECT_EQ(whole.copy(left), beginning.copy(left)) << "the beginning of " << c.whole << " is hidden";
    }
}

TEST(Figures, TypedTextKeepsTheCaretWhereTheUserLeftIt)
{
    ProgramHarness app;
    app.start();
    auto *run = qobject_cast<QLineEdit *>(app.runField().widget());
    run->setFocus();
    run->selectAll();
    QTest::keyClicks(run, "1234");
    // Four typed characters leave the caret at 4, and Left moves it to 3. The 9 then goes between
    // 3 and 4, which gives 12394 with the caret at 4 again. A caret sent back to the start after
    // each change would fail here.
    EXPECT_EQ(run->cursorPosition(), 4);
    QTest::keyClick(run, Qt::Key_Left);
    QTest::keyClicks(run, "9");
    EXPECT_EQ(app.runField().text(), "12394");
    EXPECT_EQ(run->cursorPosition(), 4);
}

TEST(StatusLook, TheWindowKeepsItsHeightWhenAMessageShows)
{
    ProgramHarness app;
    app.linkCom1ToDevice();
    app.start();
    const int height = app.window().height();
    app.clickMode();
    ASSERT_TRUE(app.port().isOpen()) << testing::PrintToString(app.errorBoxes());
    // The letters g, j, p, q and y reach below the baseline, so the message needs the full height
    // of a text line.
    app.device().write("EXgjpqy\r");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app.statusLine().text().isEmpty(); }, 5000));
    // Pending layout work runs here; without it the height could be read before the window had a
    // chance to grow.
    QApplication::processEvents();
    EXPECT_EQ(app.window().height(), height);
}

// A message longer than the line (a server's reason, a long device path) is shortened on
// the line, whole in its tooltip; the window neither widens nor grows.
TEST(StatusLook, TheWindowKeepsItsSizeForALongMessage)
{
    ProgramHarness app;
    app.start();
    QApplication::processEvents();
    const QSize size = app.window().size();
    // The 400 added letters make the text far wider than the window.
    const QString message = QStringLiteral("Общий журнал: не подключиться к серверу journal.example (%1)").arg(QString(400, u'ж'));

    app.statusLine().showError(message);
    QApplication::processEvents();

    EXPECT_EQ(app.window().size(), size);
    const QString drawn = app.statusLine().drawnText();
    // U+2026 is the ellipsis. It has to stand at the end, so the cut takes the tail of the message
    // and the start stays readable.
    EXPECT_TRUE(drawn.endsWith(QChar(0x2026))) << drawn.toStdString();
    EXPECT_TRUE(drawn.contains(QStringLiteral("Общий журнал: не подключиться"))) << drawn.toStdString();
    EXPECT_LE(app.statusLine().fontMetrics().horizontalAdvance(drawn), app.statusLine().width());
    // endsWith() leaves room for text in front of the message, but the message itself must be
    // there uncut.
    EXPECT_TRUE(app.statusLine().toolTip().endsWith(message)) << app.statusLine().toolTip().toStdString();
}

TEST(ClassicLook, SelectorsAreFlatFieldsOfTheirBackground)
{
    ProgramHarness app;
    app.start();
    for (Selector *each : {&app.bundleSizeSelector(), &app.formatSelector(), &app.destinationSelector(1)}) {
        SCOPED_TRACE(each->objectName().toStdString());
        Selector &selector = *each;
        const QImage image = picture(selector);
        // One row just inside the frame, from the left edge to the arrow button.
        const int arrowLeft = selector.width() - selector.height();
        std::set<QRgb> colours;
        for (int x = 4; x < arrowLeft - 4; ++x)
            colours.insert(image.pixel(x, 3));
        // The set must hold exactly this one colour. An empty set fails too, so a selector too
        // narrow to be read does not pass by chance.
        EXPECT_EQ(colours, std::set<QRgb>{infoBackground.rgb()});
    }
}

TEST(ClassicLook, ButtonCaptionsAndTheDialogsTextsAreNavy)
{
    ProgramHarness app;
    // One name is needed so that ListBox1 has any text to draw.
    app.writeDataFile("arrow.ini", "ЦЕНТР\r\n");
    app.start();
    QDialog &dialog = app.destinationsDialog();
    QDialog &about = app.aboutBox();
    std::vector<QWidget *> texts;
    for (QPushButton *button :
         {&app.modeButton(), &app.zeroButton(), &app.exitButton(), &app.listButton(), &app.rowsResetButton()})
        texts.push_back(button);
    // findChild() gives null for a name it does not find; the ASSERT_NE at the top of the next
    // loop catches that before the pointer is used.
    for (const char *name : {"BitBtn1", "BitBtn2", "BitBtn3", "ListBox1"})
        texts.push_back(dialog.findChild<QWidget *>(name));
    texts.push_back(about.findChild<QPushButton *>("BitBtn1"));
    for (QWidget *text : texts) {
        ASSERT_NE(text, nullptr);
        // Both dialogs have a BitBtn1, so the trace also names the window.
        SCOPED_TRACE(text->objectName().toStdString() + " of " + text->window()->objectName().toStdString());
        const QImage image = picture(*text);
        EXPECT_GE(navyishPixels(image), strokes);
        // Navy strokes alone are not enough, as a black text could stand beside them; the black
        // pixels must stay below the size of a stroke.
        EXPECT_LT(blackishPixels(image), strokes) << "a black text";
    }
}

TEST(ClassicLook, ALongDestinationNameIsCutAtTheListsEdge)
{
    ProgramHarness app;
    app.writeDataFile("arrow.ini", QByteArray(60, 'W') + "\r\n");
    app.start();
    QDialog &dialog = app.destinationsDialog();
    dialog.show();
    auto *names = dialog.findChild<QListWidget *>("ListBox1");
    ASSERT_NE(names, nullptr);
    QApplication::processEvents();
    EXPECT_FALSE(names->horizontalScrollBar()->isVisible());
    // The policy is checked as well, since a bar can also be invisible just because the names
    // happen to fit.
    EXPECT_EQ(names->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(names->textElideMode(), Qt::ElideNone);
}

TEST(ClassicLook, AnOpenedRowListShowsItemsSixteenPixelsHighAndCutsALongNameAtItsEdge)
{
    ProgramHarness app;
    app.writeDataFile("arrow.ini", "Север\r\n" + QByteArray(40, 'W') + "\r\n");
    app.start();
    Selector &row = app.selector("ComboBox3");
    row.showPopup();
    QAbstractItemView *list = row.view();
    ASSERT_TRUE(list->isVisible());
    const QRect longRow = list->visualRect(list->model()->index(1, 0));
    EXPECT_EQ(longRow.height(), 16);
    // The picture is taken while the list is open; the pixels are examined after it has closed.
    const QImage shown = list->viewport()->grab().toImage();
    row.hidePopup();

    // Letters reach the list's right edge: the name is cut there, not shortened.
    const QColor background = shown.pixelColor(shown.width() - 1, list->visualRect(list->model()->index(0, 0)).center().y());
    // The background colour comes from the right edge of the short first row, where no letter
    // reaches. More than 4 of the long row's 16 edge pixels must differ from it, more than the low
    // dots of an ellipsis would give.
    int inkAtTheEdge = 0;
    for (int y = longRow.top(); y <= longRow.bottom(); ++y)
        inkAtTheEdge += shown.pixelColor(shown.width() - 1, y) != background;
    EXPECT_GT(inkAtTheEdge, 4);
}

TEST(ClassicLook, EscapeClosesNeitherDialog)
{
    ProgramHarness app;
    app.start();
    for (QDialog *each : {&app.aboutBox(), &app.destinationsDialog()}) {
        SCOPED_TRACE(each->objectName().toStdString());
        QDialog &dialog = *each;
        dialog.show();
        dialog.activateWindow();
        // A plain QDialog closes on Escape by way of reject(), so this holds only as long as both
        // dialogs change that behaviour.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog.isVisible());
        // Hidden before the next turn, so that the other dialog is not shown beside this one.
        dialog.hide();
    }
}

} // namespace dravo
