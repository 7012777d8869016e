// The run's figures as numbers, with no window: what the operator gave, the counter's
// readings one after another, and every figure reckoned from them.
#include "run/RunModel.h"
#include "run/Metres.h"
#include "support/QtPrinters.h"
#include "textconv/Exception.h"
#include "textconv/FieldText.h"
#include "textconv/FigureText.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <vector>

namespace dravo {

using namespace fieldtext;

namespace {

// One step the window takes: a counter reading (its count and length count), then the
// rows checked and the remaining copies and counted bundles recomputed, as on every read.
struct Reading
{
    // An empty value means the step leaves that figure alone: {{}, 250} sets only the copies, {7,
    // {}} only the length.
    std::optional<qint32> lengthCount;
    std::optional<qint32> copies;
};

void apply(RunModel &model, const Reading &reading)
{
    if (reading.lengthCount)
        model.setLengthCount(*reading.lengthCount);
    if (reading.copies) {
        // The count goes in before the rows are checked, because checkDestinations() compares them
        // with the current count. recompute() runs even for a length alone.
        model.setCount(*reading.copies);
        model.checkDestinations();
    }
    model.recompute();
}

// What the window shows of the figures, as it writes them.
struct Shown
{
    QString count, linear, square, countedBundles, remaining;
    bool nearTheEnd;
    // EXPECT_EQ needs this to compare all the figures at once; PrintTo below makes a mismatch
    // readable.
    bool operator==(const Shown &) const = default;
};

void PrintTo(const Shown &s, std::ostream *os)
{
    *os << '{' << s.count.toStdString() << ", " << s.linear.toStdString() << ", " << s.square.toStdString() << ", "
        << s.countedBundles.toStdString() << ", " << s.remaining.toStdString() << (s.nearTheEnd ? ", near" : "") << '}';
}

// The figures pass through the same text functions the expectations are written in, so the sign of
// "-0" and the two decimals are checked too.
Shown shown(const RunModel &model)
{
    return {integerText(model.count()), hundredthsText(model.linearHundredths()),
            hundredthsText(model.squareHundredths()), model.countedBundles().text(),
            integerText(model.remaining()), model.isNearTheEnd()};
}

// The readings are applied in order to one model, and only the figures after the last one are
// compared. The signal count covers the whole sequence.
struct SequenceCase
{
    const char *name;
    qint32 run;
    qint32 bundleSize;
    qint32 format;
    std::vector<Reading> readings;
    Shown expected;
    int nearTheEndSignals;
};

class ReadingSequences : public ::testing::TestWithParam<SequenceCase>
{
};

TEST_P(ReadingSequences, GiveTheFiguresTheWindowShows)
{
    const SequenceCase &c = GetParam();
    RunModel model;
    model.setRun(GivenFigure::of(c.run));
    model.setBundleSize(GivenFigure::of(c.bundleSize));
    model.setFormat(GivenFigure::of(c.format));
    // The given figures take effect at update(). The spy is made after it, so signals of the setup
    // are not counted.
    model.update();
    QSignalSpy near(&model, &RunModel::nearTheEnd);
    for (const Reading &reading : c.readings)
        apply(model, reading);
    EXPECT_EQ(shown(model), c.expected);
    EXPECT_EQ(near.count(), c.nearTheEndSignals);
}

// WiderFormat traced: 12345 × 0,387359 = 4781,946855, shown as 4781,95. The square metres start
// from that rounded text: 4781,95 × 1,68 = 8033,676, shown as 8033,68. Counted bundles drop the
// fraction, 777 / 50 = 15,54 giving 15, and 5000 − 777 leaves 4223.
INSTANTIATE_TEST_SUITE_P(Cases, ReadingSequences, ::testing::Values(
    SequenceCase{"CopiesOnly", 10000, 100, 84, {{{}, 250}, {{}, 4321}}, {"4321", "0,00", "0,00", "43", "5679", false}, 0},
    SequenceCase{"LengthThenCopies", 10000, 100, 84, {{1000, 10}}, {"10", "387,36", "325,38", "0", "9990", false}, 0},
    SequenceCase{"WiderFormat", 5000, 50, 168, {{12345, 777}}, {"777", "4781,95", "8033,68", "15", "4223", false}, 0},
    SequenceCase{"LengthAloneKeepsTheCount", 100, 100, 126, {{{}, 40}, {7, {}}}, {"40", "2,71", "3,41", "0", "60", false}, 0},
    // Ten to go warns once, however far the count goes on.
    SequenceCase{"NearTheEnd", 100, 100, 84, {{{}, 89}, {{}, 90}, {{}, 95}, {{}, 99}}, {"99", "0,00", "0,00", "0", "1", true}, 1},
    // Past the run the remaining copies stay at 0.
    SequenceCase{"PastTheRun", 100, 50, 84, {{{}, 130}}, {"130", "0,00", "0,00", "2", "0", true}, 1},
    // The counter's own negative count: a small negative quotient is "-0".
    SequenceCase{"NegativeCount", 10000, 126, 84, {{{}, -5}}, {"-5", "0,00", "0,00", "-0", "10005", false}, 0},
    SequenceCase{"NegativeLength", 10000, 100, 84, {{-3, {}}}, {"0", "-1,16", "-0,97", "0", "10000", false}, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// No bundle size is set at first, so the 12 bundles and remainder 34 of 1234 show a default of
// 100. With 250 the same run gives 4 bundles and 234 over.
TEST(RunModel, BundlesAndRemainderFollowTheRunAtUpdateOnly)
{
    RunModel model;
    model.setRun(GivenFigure::of(1234));
    EXPECT_EQ(model.bundles().text(), "0") << "the figures wait for the next step";
    model.update();
    EXPECT_EQ(model.bundles().text(), "12");
    EXPECT_EQ(model.remainder(), 34);
    EXPECT_EQ(model.remaining(), 1234);
    model.setBundleSize(GivenFigure::of(250));
    model.update();
    EXPECT_EQ(model.bundles().whole(), 4);
    EXPECT_EQ(model.remainder(), 234);
    // A negative run kept in a file: "-0" bundles, the remainder the run itself.
    model.setRun(GivenFigure::of(-5));
    model.update();
    EXPECT_EQ(model.bundles().text(), "-0");
    EXPECT_EQ(model.remainder(), -5);
}

TEST(RunModel, TheFirstRemainingFigureOfZeroIsNoWarning)
{
    // The window starts at 0 to go in its normal colours: only a change warns.
    RunModel model;
    // The spy is in place before the first update() here, so a warning on the initial 0 would be
    // counted.
    QSignalSpy near(&model, &RunModel::nearTheEnd);
    model.update();
    EXPECT_FALSE(model.isNearTheEnd());
    model.setRun(GivenFigure::of(5));
    model.update();
    EXPECT_TRUE(model.isNearTheEnd());
    EXPECT_EQ(near.count(), 1);
    // Going back above the limit clears the state and arms the warning again, so 8 to go gives the
    // second signal.
    model.setRun(GivenFigure::of(500));
    model.update();
    EXPECT_FALSE(model.isNearTheEnd());
    model.setRun(GivenFigure::of(8));
    model.update();
    EXPECT_EQ(near.count(), 2);
}

TEST(RunModel, ARunFilledInWrongFailsAtEveryStepWithTheOperatorsText)
{
    RunModel model;
    model.setRun(GivenFigure::of(300));
    model.update();
    // The number exceeds the qint32 range. Setting it does not throw; the error comes out at each
    // step that uses the run.
    model.setRun(GivenFigure::operatorField(QStringLiteral("99999999999"), QStringLiteral("Тираж")));
    // The second round shows that the first failure did not use up the error or make the model
    // accept the old run.
    for (int step = 0; step < 2; ++step) {
        try {
            model.recompute();
            FAIL() << "no error";
        } catch (const OperatorFieldError &e) {
            EXPECT_EQ(e.operatorMessage(), QStringLiteral("Тираж: «99999999999» — не число; исправьте в режиме «Готов»"));
        }
    }
    EXPECT_THROW(model.update(), OperatorFieldError);
    // The figures are still those of the run of 300: 3 bundles of 100 and nothing counted.
    EXPECT_EQ(model.remaining(), 300) << "a failed step changes nothing";
    EXPECT_EQ(model.bundles().text(), "3");
}

TEST(RunModel, NoBundleSizeChosenIsNoNumber)
{
    RunModel model;
    model.setBundleSize(GivenFigure::choice(QString()));
    try {
        model.update();
        FAIL() << "no error";
    } catch (const OperatorFieldError &) {
        FAIL() << "no choice is no operator's figure";
    } catch (const ConversionError &e) {
        EXPECT_EQ(e.message(), notAnIntegerMessage(QString()));
    }
}

TEST(RunModel, MetresOfEveryLengthCountAreTheTwoDecimalTextsOfTheGeneralTexts)
{
    // The figures the window showed when it reckoned with its texts: the general text read
    // back and given two decimals; the square metres from the linear text read back.
    RunModel model;
    for (const qint32 format : {84, 126, 168}) {
        model.setFormat(GivenFigure::of(format));
        // Steps of 7 give 5715 lengths for each format, from 0 to 39998. The metres are read
        // straight after setLengthCount(), with no update() or recompute() between.
        for (qint32 length = 0; length < 40000; length += 7) {
            model.setLengthCount(length);
            const QString linear = decimalText(double(parseReal(generalText(linearMetres(length)))));
            // The square metres are reckoned from the rounded linear text, not from the exact
            // length; otherwise some last digits would differ.
            const QString square = decimalText(double(parseReal(generalText(squareMetres(format, parseReal(linear))))));
            ASSERT_EQ(hundredthsText(model.linearHundredths()), linear) << length;
            ASSERT_EQ(hundredthsText(model.squareHundredths()), square) << length << " at " << format;
        }
    }
}

// Three rows of 100, 50 and 30 copies.
class Rows : public ::testing::Test
{
protected:
    // The cumulative quantities are 100, 150 and 180, and the counts in the tests are chosen
    // around these.
    void SetUp() override
    {
        const char *names[] = {"Москва", "Тверь", "Клин"};
        const qint32 quantities[] = {100, 50, 30};
        for (int row = 0; row < 3; ++row) {
            model.chooseDestination(row, QString::fromUtf8(names[row]));
            model.setQuantity(row, GivenFigure::of(quantities[row]));
        }
    }

    // Setting the count alone turns no row done; the check has to follow it.
    void count(qint32 copies)
    {
        model.setCount(copies);
        model.checkDestinations();
    }

    RunModel model;
};

TEST_F(Rows, TurnDoneAsTheCountReachesEachCumulativeQuantity)
{
    QSignalSpy done(&model, &RunModel::rowDone);
    struct Step
    {
        qint32 count;
        std::vector<bool> done;
        qint64 total, difference;
        const char *need;
        qint64 needs;
    };
    // The difference is the count less the total of the rows done: at 149 only the first row
    // counts, so 149 − 100 = 49, and the second row needs 150 − 149 = 1 more.
    const Step steps[] = {
        {99, {false, false, false}, 0, 99, "Москва", 1},
        {100, {true, false, false}, 100, 0, "Тверь", 50},
        {149, {true, false, false}, 100, 49, "Тверь", 1},
        // Two rows reached by one reading: both done, in order.
        {185, {true, true, true}, 180, 5, nullptr, 0},
        {200, {true, true, true}, 180, 20, nullptr, 0},
    };
    for (const Step &step : steps) {
        count(step.count);
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(model.row(row).done, step.done[row]) << "row " << row << " at " << step.count;
        EXPECT_EQ(model.total(), step.total) << step.count;
        EXPECT_EQ(model.difference(), step.difference) << step.count;
        const auto need = model.currentNeed();
        // This has to be fatal, because a need that is present where none is expected would be
        // compared with a null name below.
        ASSERT_EQ(need.has_value(), step.need != nullptr) << step.count;
        if (need) {
            EXPECT_EQ(need->name, QString::fromUtf8(step.need));
            EXPECT_EQ(need->copies, step.needs);
        }
    }
    // Three signals over five readings mean that a row already done is not announced again.
    ASSERT_EQ(done.count(), 3);
    EXPECT_EQ(done[1][0].toInt(), 1);
    EXPECT_EQ(done[2][0].toInt(), 2);
}

TEST_F(Rows, ARowWithoutANameIsSkippedAndTheFirstRowsQuantityGatesTheDifference)
{
    // The second row loses its name but keeps its 50 copies, so the third is still reached at 180,
    // not at 130. The total leaves the 50 out: 100 + 30 = 130.
    model.chooseDestination(1, QString());
    count(179);
    EXPECT_FALSE(model.row(2).done) << "its cumulative quantity counts the row without a name";
    count(180);
    EXPECT_TRUE(model.row(0).done);
    EXPECT_FALSE(model.row(1).done);
    EXPECT_TRUE(model.row(2).done);
    EXPECT_EQ(model.total(), 130);
    EXPECT_EQ(model.difference(), 50);

    // The count of 40 and the total of 0 would give a difference of 40; the empty first quantity
    // holds it at 0.
    RunModel empty;
    empty.chooseDestination(0, QStringLiteral("Москва"));
    empty.setCount(40);
    empty.checkDestinations();
    EXPECT_TRUE(empty.row(0).done) << "0 copies are reached at once";
    EXPECT_EQ(empty.difference(), 0) << "no difference with no copies in the first row";
}

TEST_F(Rows, AQuantityFilledInWrongStopsTheCheckAtItsRowAndHidesTheNeed)
{
    // The bad text is stored without complaint and fails only when the check gets to this row.
    model.setQuantity(1, GivenFigure::operatorField(QStringLiteral("5x"), QStringLiteral("Количество в строке 2")));
    model.setCount(120);
    EXPECT_THROW(model.checkDestinations(), OperatorFieldError);
    EXPECT_TRUE(model.row(0).done) << "the row before it turned done all the same";
    EXPECT_EQ(model.total(), 100);
    // The need is asked for after the failed check and comes back empty instead of throwing.
    EXPECT_FALSE(model.currentNeed());
}

TEST_F(Rows, ResetAndReopen)
{
    count(160);
    model.reopenRows();
    EXPECT_FALSE(model.row(0).done);
    EXPECT_EQ(model.total(), 150) << "reopened rows keep the total";
    // The first two rows are done again at 161 and add their 150 to the 150 kept, which makes 300.
    count(161);
    EXPECT_EQ(model.total(), 300) << "each row reopened is added again";
    // Unlike reopening, a reset also clears the total, the names and the quantities.
    model.resetRows();
    EXPECT_EQ(model.total(), 0);
    EXPECT_EQ(model.difference(), 0);
    EXPECT_TRUE(model.row(0).name.isEmpty());
    EXPECT_EQ(model.row(0).quantity.value(), 0);
}

} // namespace

} // namespace dravo
