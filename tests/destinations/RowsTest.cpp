// The destination rows in the whole program: counts written into the count field as the
// counter messages and the zero button write them, choices made in the real selectors.

#include "controls/TBitBtn.h"
#include "controls/TComboBox.h"
#include "controls/TEdit.h"
#include "destinations/DestinationsList.h"
#include "support/MainWindowFixture.h"
#include "support/QtPrinters.h"
#include "ui/StatusLine.h"

#include <QAbstractItemView>
#include <QTest>

#include <gtest/gtest.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Three lines give each selector three items: index 0 is A, index 1 is B, and the last is C.
const QByteArray threeNames = "A\r\nB\r\nC\r\n"_ba;

// Gives rows 1.. a choice and the quantities, from code (the check only asks whether a
// row has a choice; the enable chain has tests of its own).
void setRows(TForm1 &form, const std::vector<const char *> &quantities)
{
    // Vector index 0 is row 1. Rows past the end of the vector keep no choice, and the vector may
    // not be longer than the ten rows of the form.
    for (size_t row = 0; row < quantities.size(); ++row) {
        form.RowSelector[row]->SetItemIndex(0);
        form.RowQuantity[row]->SetText(QString::fromLatin1(quantities[row]));
    }
}

// "+" for a done row, "-" for a pending one, rows 1 to 10.
QString doneRows(TForm1 &form)
{
    QString marks;
    // A row counts as done by the lime colour of its quantity field, so this reads what the user
    // sees rather than any inner state.
    for (const TEdit *quantity : form.RowQuantity)
        marks += quantity->Color() == TColor::clLime ? u'+' : u'-';
    return marks;
}

// Rows, total and difference in one line, so a failing step shows all of them.
QString rowsOutcome(TForm1 &form)
{
    // Edit20 holds the total of the rows done so far and Edit9 the difference.
    return u"%1 total %2 difference %3"_s.arg(doneRows(form), form.Edit20->Text(), form.Edit9->Text());
}

// One character a row: "E" when selector and quantity are both enabled, "." when both are
// disabled. A row whose two controls disagree gives "?", which no expected string contains, so a
// half-open row fails the comparison.
QString enabledRows(TForm1 &form)
{
    QString marks;
    for (int row = 0; row < 10; ++row) {
        const bool selector = form.RowSelector[row]->isEnabled();
        const bool quantity = form.RowQuantity[row]->isEnabled();
        marks += selector && quantity ? u'E' : !selector && !quantity ? u'.' : u'?';
    }
    return marks;
}

// One write to the count field and what the rows must show after it.
struct CountStep
{
    // Kept as text because it is typed into the count field as it stands, and the device test also
    // puts it between "EX" and a carriage return.
    const char *count;
    const char *outcome; // rowsOutcome() after the count is written
};

// The steps run in order on one form, so an outcome includes the rows that earlier steps
// completed.
struct Course
{
    const char *name;
    std::vector<const char *> quantities;
    std::vector<CountStep> steps;
};

// A row is done once the count reaches the sum of the quantities down to it. For 100, -5, 20 the
// sums are 100, 95 and 115: count 95 completes row 2 alone, giving total -5 and difference 95 -
// (-5) = 100, and 115 completes the other two. A quantity of 0 shares the sum of the row above, so
// 350 completes rows 2 and 3 together in the first course. The first course must stay first,
// because the device test takes its steps from courses[0].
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
        // A new window for each course, so done rows and totals don't carry over. The names file
        // is written before start(), so the selectors have items for setRows() to choose.
        MainWindowFixture app;
        app.writeDataFile("arrow.ini", threeNames);
        TForm1 &form = app.start();
        setRows(form, course.quantities);
        for (const CountStep &step : course.steps) {
            SCOPED_TRACE(step.count);
            form.Edit2->SetText(QString::fromLatin1(step.count));
            EXPECT_EQ(rowsOutcome(form), step.outcome);
        }
        EXPECT_EQ(app.errors(), QStringList());
    }
}

TEST(DestinationRows, TheSameCountWrittenAgainRunsNoCheck)
{
    MainWindowFixture app;
    app.writeDataFile("arrow.ini", threeNames);
    TForm1 &form = app.start();
    setRows(form, {"100", "250"});
    form.Edit2->SetText("100");
    ASSERT_EQ(rowsOutcome(form), "+--------- total 100 difference 0");
    // Row 2 would complete now, if a check ran.
    form.RowQuantity[1]->SetText("0");
    // With quantity 0 the sum for row 2 is 100 + 0 = 100, which this count meets. The row staying
    // pending shows that writing an equal text starts nothing.
    form.Edit2->SetText("100");
    EXPECT_EQ(rowsOutcome(form), "+--------- total 100 difference 0");
}

// The worked course as the device sends it, then a second job after Ready and the zero button.
TEST(DestinationRows, WorkedCourseFromTheDeviceThenZeroButtonAndASecondJob)
{
    MainWindowFixture app;
    app.writeDataFile("arrow.ini", threeNames);
    app.linkCom1ToDevice();
    TForm1 &form = app.start();
    // These are the quantities of courses[0], whose outcomes are expected below; change the two
    // together.
    setRows(form, {"100", "250", "0", "50"});
    app.clickMode();
    ASSERT_EQ(app.errors(), QStringList());

    for (const CountStep &step : courses[0].steps) {
        SCOPED_TRACE(step.count);
        // Sends for example "EX90\r" and goes on once the count field shows 90. It is an assertion
        // because the rows say nothing about a count that did not arrive.
        ASSERT_TRUE(app.sendUntilCount(QByteArray("EX") + step.count + '\r', step.count));
        EXPECT_EQ(rowsOutcome(form), step.outcome);
    }

    app.clickMode();
    // Leaving the mode takes the marks off the rows but keeps the total and the difference of the
    // last check.
    EXPECT_EQ(rowsOutcome(form), "---------- total 400 difference 20");
    QTest::mouseClick(form.BitBtn3, Qt::LeftButton);
    EXPECT_EQ(form.Edit2->Text(), "0");
    // The zero written by the button runs a check: no row is reached, and the difference becomes 0
    // - 400 = -400.
    EXPECT_EQ(rowsOutcome(form), "---------- total 400 difference -400");

    app.clickMode();
    ASSERT_TRUE(app.sendUntilCount("EX100\r", "100"));
    // The second job adds to the old total: 400 + 100 = 500, and the difference is 100 - 500 =
    // -400.
    EXPECT_EQ(rowsOutcome(form), "+--------- total 500 difference -400");
    EXPECT_EQ(app.errors(), QStringList());
    EXPECT_EQ(form.Status->lastMessage(), "");
}

TEST(DestinationRows, NonNumericQuantityFromTheDeviceGoesToTheStatusLineAfterRowOneIsDecided)
{
    MainWindowFixture app;
    app.writeDataFile("arrow.ini", threeNames);
    app.linkCom1ToDevice();
    TForm1 &form = app.start();
    setRows(form, {"100", "x", "50"});
    app.clickMode();

    ASSERT_TRUE(app.sendUntilCount("EX120\r", "120"));
    // Row 1 is decided before the text of row 2 is read, so its 100 is in the total. The
    // difference stays 0 instead of 120 - 100 = 20, because the check ends at the faulty text.
    EXPECT_EQ(rowsOutcome(form), "+--------- total 100 difference 0");
    EXPECT_EQ(form.Status->lastMessage(), "'x' is not a valid integer value");
    EXPECT_EQ(app.errors(), QStringList());
    // The message handling went on after the check.
    EXPECT_EQ(form.Edit10->Text(), "9880");
}

TEST(DestinationRows, NonNumericQuantityAtTheZeroButtonGoesToTheErrorBoxAndTheButtonGoesOn)
{
    MainWindowFixture app;
    app.writeDataFile("arrow.ini", threeNames);
    TForm1 &form = app.start();
    setRows(form, {"100", "1"});
    // 50 is below the first sum of 100, so no row completes, and the difference of 50 is there to
    // compare with after the click.
    form.Edit2->SetText("50");
    ASSERT_EQ(rowsOutcome(form), "---------- total 0 difference 50");
    form.RowQuantity[1]->SetText(" ");

    QTest::mouseClick(form.BitBtn3, Qt::LeftButton);

    EXPECT_EQ(app.errors(), QStringList{"' ' is not a valid integer value"});
    EXPECT_EQ(form.Status->lastMessage(), "");
    // The difference is still 50, not 0: the check stopped at the blank quantity before writing
    // it.
    EXPECT_EQ(rowsOutcome(form), "---------- total 0 difference 50");
    // The fields are zeroed although the check failed in the middle of the click.
    EXPECT_EQ(form.Edit2->Text(), "0");
    EXPECT_EQ(form.Edit3->Text(), "0");
    EXPECT_EQ(form.Edit7->Text(), "0");
}

TEST(DestinationRows, EnableChainOpensAndClosesOnlyTheNextRow)
{
    MainWindowFixture app;
    app.writeDataFile("arrow.ini", threeNames);
    TForm1 &form = app.start();
    ASSERT_EQ(enabledRows(form), "E.........");

    // Row 1 by the mouse in the drop-down list, rows 2 and 3 by the keyboard.
    TComboBox *first = form.RowSelector[0];
    first->showPopup();
    QAbstractItemView *list = first->view();
    // The list must be on screen before the click, which is aimed at a position inside it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualRect(list->model()->index(1, 0)).center());
    EXPECT_EQ(first->Text(), "B");
    EXPECT_EQ(enabledRows(form), "EE........");
    // Order matters: a choice in row 2 opens row 3, which then can take the next key.
    QTest::keyClick(form.RowSelector[1], Qt::Key_Down);
    QTest::keyClick(form.RowSelector[2], Qt::Key_End);
    EXPECT_EQ(form.RowSelector[2]->Text(), "C");
    EXPECT_EQ(enabledRows(form), "EEEE......");

    form.RowQuantity[2]->SetText("7");
    form.RowQuantity[2]->SetColor(TColor::clLime);
    // The reload drops the choices but leaves open rows open. Row 3 has a quantity and a colour by
    // now, so closing it can be seen to keep both.
    reloadDestinationSelectors(form);
    ASSERT_EQ(enabledRows(form), "EEEE......");

    // A change event without a choice closes the next row only: nothing cascades below it.
    emit form.RowSelector[1]->activated(-1);
    EXPECT_EQ(enabledRows(form), "EE.E......");
    EXPECT_EQ(form.RowQuantity[2]->Text(), "7");
    EXPECT_EQ(form.RowQuantity[2]->Color(), TColor::clLime);

    // Row 1 itself is never closed by a handler.
    emit form.RowSelector[0]->activated(-1);
    // Row 2 closes, row 3 is still closed from the step before, and row 4 stays open.
    EXPECT_EQ(enabledRows(form), "E..E......");

    QTest::keyClick(form.RowSelector[0], Qt::Key_Down);
    // Choosing in row 1 opens row 2 again, but not row 3.
    EXPECT_EQ(enabledRows(form), "EE.E......");
}

TEST(DestinationRows, RowsSkippedAfterAReloadCompleteOnTheirCumulativeQuantity)
{
    MainWindowFixture app;
    app.writeDataFile("arrow.ini", threeNames);
    TForm1 &form = app.start();
    // From the top down, since each choice opens the row below.
    for (int row = 0; row < 3; ++row)
        QTest::keyClick(form.RowSelector[row], Qt::Key_Down);
    form.RowQuantity[0]->SetText("100");
    form.RowQuantity[1]->SetText("250");
    form.RowQuantity[2]->SetText("50");
    reloadDestinationSelectors(form);

    // Only row 3 gets its choice back. The quantities of rows 1 and 2 still count towards its sum,
    // 100 + 250 + 50 = 400, but not towards the total.
    QTest::keyClick(form.RowSelector[2], Qt::Key_Down);
    ASSERT_EQ(form.RowSelector[2]->ItemIndex(), 0);
    form.Edit2->SetText("399");
    // One short of 400, so nothing completes; the difference is not written as 399 either.
    EXPECT_EQ(rowsOutcome(form), "---------- total 0 difference 0");
    form.Edit2->SetText("400");
    // Row 1 has no choice, so the difference stays.
    EXPECT_EQ(rowsOutcome(form), "--+------- total 50 difference 0");
}

TEST(DestinationRows, RowsResetClearsTheRowsAndLeavesTheCount)
{
    MainWindowFixture app;
    app.writeDataFile("arrow.ini", threeNames);
    TForm1 &form = app.start();
    for (int row = 0; row < 4; ++row)
        QTest::keyClick(form.RowSelector[row], Qt::Key_Down);
    form.RowQuantity[0]->SetText("100");
    form.RowQuantity[1]->SetText("abc");
    form.RowQuantity[3]->SetText("9");
    // 150 completes row 1, then the check fails on "abc", which leaves a done row, a total and an
    // error for the reset to meet.
    form.Edit2->SetText("150");
    ASSERT_EQ(app.errors(), QStringList{"'abc' is not a valid integer value"});
    ASSERT_EQ(rowsOutcome(form), "+--------- total 100 difference 0");

    QTest::mouseClick(form.BitBtn6, Qt::LeftButton);

    EXPECT_EQ(rowsOutcome(form), "---------- total 0 difference 0");
    EXPECT_EQ(enabledRows(form), "E.........");
    for (int row = 0; row < 10; ++row) {
        SCOPED_TRACE(row + 1);
        EXPECT_EQ(form.RowSelector[row]->ItemIndex(), -1);
        // The choice goes, but the three names stay in the list.
        EXPECT_EQ(form.RowSelector[row]->count(), 3);
        EXPECT_EQ(form.RowQuantity[row]->Text(), "0");
        EXPECT_FALSE(form.RowQuantity[row]->isReadOnly());
    }
    EXPECT_EQ(form.Edit2->Text(), "150");
    // No check ran at the reset: the faulty quantity is gone, and no new error came.
    EXPECT_EQ(app.errors().size(), 1);
}
