// The destination rows in the whole program: counts written into the count field as the
// counter messages and the zero button write them, choices made in the real selectors.

#include "controls/Colour.h"
#include "controls/Selector.h"
#include "controls/TextField.h"
#include "operator/DestinationSelectors.h"
#include "operator/StatusLine.h"
#include "run/RunModel.h"
#include "support/QtPrinters.h"
#include "testkit/ProgramHarness.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>
#include <vector>

namespace dravo {

using namespace Qt::StringLiterals;

namespace {

const QByteArray threeNames = "A\r\nB\r\nC\r\n"_ba;

// The destination selector of row 0..9.
Selector &rowSelector(ProgramHarness &app, int row)
{
    return app.destinationSelector(row + 1);
}

// The quantity field of row 0..9.
TextField &rowQuantity(ProgramHarness &app, int row)
{
    return app.quantityField(row + 1);
}

// The selectors reloaded from the destinations file, as the dialog reloads them after a change.
void reloadSelectors(ProgramHarness &app)
{
    std::array<Selector *, destinationRowCount> selectors;
    for (int row = 0; row < destinationRowCount; ++row)
        selectors[row] = &rowSelector(app, row);
    DestinationSelectors(selectors, app.dataFolder().destinationsFile()).reload();
}

// Gives rows 1.. a choice and the quantities, from code (the check only asks whether a
// row has a choice; the enable chain has tests of its own).
void setRows(ProgramHarness &app, const std::vector<const char *> &quantities)
{
    for (size_t row = 0; row < quantities.size(); ++row) {
        rowSelector(app, int(row)).choose(0);
        rowQuantity(app, int(row)).write(QString::fromLatin1(quantities[row]));
    }
}

// "+" for a done row, "-" for a pending one, rows 1 to 10.
QString doneRows(ProgramHarness &app)
{
    QString marks;
    for (int row = 0; row < destinationRowCount; ++row)
        marks += rowQuantity(app, row).background() == Colour::Lime ? u'+' : u'-';
    return marks;
}

// Rows, total and difference in one line, so a failing step shows all of them.
QString rowsOutcome(ProgramHarness &app)
{
    return u"%1 total %2 difference %3"_s.arg(doneRows(app), app.totalField().text(), app.differenceField().text());
}

QString enabledRows(ProgramHarness &app)
{
    QString marks;
    for (int row = 0; row < destinationRowCount; ++row) {
        const bool selector = rowSelector(app, row).isEnabled();
        const bool quantity = rowQuantity(app, row).isEnabled();
        marks += selector && quantity ? u'E' : !selector && !quantity ? u'.' : u'?';
    }
    return marks;
}

struct CountStep
{
    const char *count;
    const char *outcome; // rowsOutcome() after the count is written
};

struct Course
{
    const char *name;
    std::vector<const char *> quantities;
    std::vector<CountStep> steps;
};

const Course courses[] = {
    {"worked course: cumulative 100, 350, 350, 400",
     {"100", "250", "0", "50"},
     {{"90", "---------- total 0 difference 90"},
      {"100", "+--------- total 100 difference 0"},
      {"349", "+--------- total 100 difference 249"},
      {"350", "+++------- total 350 difference 0"},
      {"420", "++++------ total 400 difference 20"}}},
    {"several rows complete in one check",
     {"100", "250", "0", "50"},
     {{"1000", "++++------ total 400 difference 600"}}},
    {"count going down keeps done rows done",
     {"100", "250", "0", "50"},
     {{"350", "+++------- total 350 difference 0"},
      {"120", "+++------- total 350 difference -230"},
      {"400", "++++------ total 400 difference 0"}}},
    {"quantity 0 in row 1 completes it at once and never writes the difference",
     {"0", "50"},
     {{"5", "+--------- total 0 difference 0"}, {"60", "++-------- total 50 difference 0"}}},
    {"negative quantity in row 1 completes early and keeps the difference",
     {"-5", "10"},
     {{"1", "+--------- total -5 difference 0"}, {"5", "++-------- total 5 difference 0"}}},
    {"negative quantity in row 2 completes before row 1",
     {"100", "-5", "20"},
     {{"95", "-+-------- total -5 difference 100"}, {"115", "+++------- total 115 difference 0"}}},
};

} // namespace

TEST(DestinationRows, CoursesOfCountsWrittenIntoTheCountField)
{
    for (const Course &course : courses) {
        SCOPED_TRACE(course.name);
        ProgramHarness app;
        app.writeDataFile("arrow.ini", threeNames);
        app.start();
        setRows(app, course.quantities);
        for (const CountStep &step : course.steps) {
            SCOPED_TRACE(step.count);
            app.runModel().setCount(QByteArray(step.count).toInt());
            EXPECT_EQ(rowsOutcome(app), step.outcome);
        }
        EXPECT_EQ(app.errorBoxes(), QStringList());
    }
}

TEST(DestinationRows, TheSameCountWrittenAgainRunsNoCheck)
{
    ProgramHarness app;
    app.writeDataFile("arrow.ini", threeNames);
    app.start();
    setRows(app, {"100", "250"});
    app.runModel().setCount(100);
    ASSERT_EQ(rowsOutcome(app), "+--------- total 100 difference 0");
    // Row 2 would complete now, if a check ran.
    rowQuantity(app, 1).write("0");
    app.runModel().setCount(100);
    EXPECT_EQ(rowsOutcome(app), "+--------- total 100 difference 0");
}

// The worked course as the device sends it, then a second job after Ready and the zero button.
TEST(DestinationRows, WorkedCourseFromTheDeviceThenZeroButtonAndASecondJob)
{
    ProgramHarness app;
    app.writeDataFile("arrow.ini", threeNames);
    app.linkCom1ToDevice();
    app.start();
    setRows(app, {"100", "250", "0", "50"});
    app.clickMode();
    ASSERT_EQ(app.errorBoxes(), QStringList());

    for (const CountStep &step : courses[0].steps) {
        SCOPED_TRACE(step.count);
        ASSERT_TRUE(app.sendUntilCount(QByteArray("EX") + step.count + '\r', step.count));
        EXPECT_EQ(rowsOutcome(app), step.outcome);
    }

    app.clickMode();
    EXPECT_EQ(rowsOutcome(app), "---------- total 400 difference 20");
    QTest::mouseClick(&app.zeroButton(), Qt::LeftButton);
    EXPECT_EQ(app.countField().text(), "0");
    EXPECT_EQ(rowsOutcome(app), "---------- total 400 difference -400");

    app.clickMode();
    ASSERT_TRUE(app.sendUntilCount("EX100\r", "100"));
    EXPECT_EQ(rowsOutcome(app), "+--------- total 500 difference -400");
    EXPECT_EQ(app.errorBoxes(), QStringList());
    EXPECT_EQ(app.statusLine().lastMessage(), "");
}

// A quantity that is no number (one left from an earlier journal, say) is the operator's:
// told once in the status line whatever the counter sends, after row 1 is decided.
TEST(DestinationRows, NonNumericQuantityWhileCountingIsToldOnceAsTheOperatorsAfterRowOneIsDecided)
{
    ProgramHarness app;
    app.writeDataFile("arrow.ini", threeNames);
    app.linkCom1ToDevice();
    app.start();
    setRows(app, {"100", "x", "50"});
    app.clickMode();

    ASSERT_TRUE(app.sendUntilCount("EX120\r", "120"));
    EXPECT_EQ(rowsOutcome(app), "+--------- total 100 difference 0");
    for (const char *count : {"130", "140", "150"})
        ASSERT_TRUE(app.sendUntilCount(QByteArray("EX") + count + "\r", QString::fromLatin1(count)));
    EXPECT_EQ(app.statusLine().lastMessage(), "Количество в строке 2: «x» — не число; исправьте в режиме «Готов»");
    EXPECT_EQ(app.statusLine().repeats(), 1);
    EXPECT_EQ(app.errorBoxes(), QStringList());
    // The message handling went on after the check.
    EXPECT_EQ(app.remainingField().text(), "9850");
}

// A quantity pasted passes the rules typing does: digits only, five at most. A pasted
// "1 000" is a thousand copies, and its row is done at a count of 1000.
TEST(DestinationRows, APastedQuantityKeepsItsDigitsOnlyAndItsRowIsDoneOnTime)
{
    const struct
    {
        const char *pasted;
        const char *shown;
    } cases[] = {
        {"1 000", "1000"}, {" 2500 ", "2500"}, {"-5", "5"}, {"12a3 b", "123"}, {"1 000 000", "10000"}, {"абв", "0"},
    };
    ProgramHarness app;
    app.writeDataFile("arrow.ini", threeNames);
    QWidget &window = app.start();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QWidget *quantity = rowQuantity(app, 0).widget();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pasted);
        rowQuantity(app, 0).write("0");
        quantity->setFocus();
        QTest::keyClick(quantity, Qt::Key_A, Qt::ControlModifier);
        QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
        QTest::keyClick(quantity, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(rowQuantity(app, 0).text(), c.shown);
    }

    rowQuantity(app, 0).write("0");
    QTest::keyClick(quantity, Qt::Key_A, Qt::ControlModifier);
    QApplication::clipboard()->setText("1 000");
    QTest::keyClick(quantity, Qt::Key_V, Qt::ControlModifier);
    rowSelector(app, 0).choose(0);
    app.runModel().setCount(999);
    EXPECT_EQ(rowsOutcome(app), "---------- total 0 difference 999");
    app.runModel().setCount(1000);
    EXPECT_EQ(rowsOutcome(app), "+--------- total 1000 difference 0");
    EXPECT_EQ(app.errorBoxes(), QStringList());
}

TEST(DestinationRows, NonNumericQuantityAtTheZeroButtonGoesToTheErrorBoxAndTheButtonGoesOn)
{
    ProgramHarness app;
    app.writeDataFile("arrow.ini", threeNames);
    app.start();
    setRows(app, {"100", "1"});
    app.runModel().setCount(50);
    ASSERT_EQ(rowsOutcome(app), "---------- total 0 difference 50");
    rowQuantity(app, 1).write(" ");

    QTest::mouseClick(&app.zeroButton(), Qt::LeftButton);

    EXPECT_EQ(app.errorBoxes(), QStringList{"' ' is not a valid integer value"});
    EXPECT_EQ(app.statusLine().lastMessage(), "");
    EXPECT_EQ(rowsOutcome(app), "---------- total 0 difference 50");
    EXPECT_EQ(app.countField().text(), "0");
    EXPECT_EQ(app.linearMetresField().text(), "0");
    EXPECT_EQ(app.squareMetresField().text(), "0");
}

TEST(DestinationRows, EnableChainOpensAndClosesOnlyTheNextRow)
{
    ProgramHarness app;
    app.writeDataFile("arrow.ini", threeNames);
    app.start();
    ASSERT_EQ(enabledRows(app), "E.........");

    // Row 1 by the mouse in the drop-down list, rows 2 and 3 by the keyboard.
    Selector &first = rowSelector(app, 0);
    first.showPopup();
    QAbstractItemView *list = first.view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualRect(list->model()->index(1, 0)).center());
    EXPECT_EQ(first.choice(), "B");
    EXPECT_EQ(enabledRows(app), "EE........");
    QTest::keyClick(&rowSelector(app, 1), Qt::Key_Down);
    QTest::keyClick(&rowSelector(app, 2), Qt::Key_End);
    EXPECT_EQ(rowSelector(app, 2).choice(), "C");
    EXPECT_EQ(enabledRows(app), "EEEE......");

    TextField &third = rowQuantity(app, 2);
    third.write("7");
    app.runModel().markDone(2);
    reloadSelectors(app);
    ASSERT_EQ(enabledRows(app), "EEEE......");

    // A change event without a choice closes the next row only: nothing cascades below it.
    // No click leaves a selector without a choice, so the event is raised as the selector raises it.
    emit rowSelector(app, 1).chosen();
    EXPECT_EQ(enabledRows(app), "EE.E......");
    EXPECT_EQ(third.text(), "7");
    EXPECT_EQ(third.background(), Colour::Lime);

    // Row 1 itself is never closed by a handler.
    emit first.chosen();
    EXPECT_EQ(enabledRows(app), "E..E......");

    QTest::keyClick(&first, Qt::Key_Down);
    EXPECT_EQ(enabledRows(app), "EE.E......");
}

TEST(DestinationRows, RowsSkippedAfterAReloadCompleteOnTheirCumulativeQuantity)
{
    ProgramHarness app;
    app.writeDataFile("arrow.ini", threeNames);
    app.start();
    for (int row = 0; row < 3; ++row)
        QTest::keyClick(&rowSelector(app, row), Qt::Key_Down);
    rowQuantity(app, 0).write("100");
    rowQuantity(app, 1).write("250");
    rowQuantity(app, 2).write("50");
    reloadSelectors(app);

    QTest::keyClick(&rowSelector(app, 2), Qt::Key_Down);
    ASSERT_EQ(rowSelector(app, 2).position(), 0);
    app.runModel().setCount(399);
    EXPECT_EQ(rowsOutcome(app), "---------- total 0 difference 0");
    app.runModel().setCount(400);
    // Row 1 has no choice, so the difference stays.
    EXPECT_EQ(rowsOutcome(app), "--+------- total 50 difference 0");
}

TEST(DestinationRows, RowsResetClearsTheRowsAndLeavesTheCount)
{
    ProgramHarness app;
    app.writeDataFile("arrow.ini", threeNames);
    app.start();
    for (int row = 0; row < 4; ++row)
        QTest::keyClick(&rowSelector(app, row), Qt::Key_Down);
    rowQuantity(app, 0).write("100");
    rowQuantity(app, 1).write("abc");
    rowQuantity(app, 3).write("9");
    app.runModel().setCount(150);
    ASSERT_EQ(app.errorBoxes(), QStringList{"'abc' is not a valid integer value"});
    ASSERT_EQ(rowsOutcome(app), "+--------- total 100 difference 0");

    QTest::mouseClick(&app.rowsResetButton(), Qt::LeftButton);

    EXPECT_EQ(rowsOutcome(app), "---------- total 0 difference 0");
    EXPECT_EQ(enabledRows(app), "E.........");
    for (int row = 0; row < destinationRowCount; ++row) {
        SCOPED_TRACE(row + 1);
        const Selector &selector = rowSelector(app, row);
        const TextField &quantity = rowQuantity(app, row);
        EXPECT_EQ(selector.position(), -1);
        EXPECT_EQ(selector.count(), 3);
        EXPECT_EQ(quantity.text(), "0");
        EXPECT_FALSE(quantity.isReadOnly());
    }
    EXPECT_EQ(app.countField().text(), "150");
    // No check ran at the reset: the faulty quantity is gone, and no new error came.
    EXPECT_EQ(app.errorBoxes().size(), 1);
}

} // namespace dravo
