/*
 * Checks how a job's destination rows become a packing list: whole bundles, copies left over,
 * totals, heading and the note on wrong quantities. Jobs come from packingJob(), and the second
 * argument of packingListOf() is the number of copies counted so far. Tables drive the single-row
 * and bundle size cases; one larger job then shows how rows affect each other.
 */
#include "accounting/PackingFixture.h"
#include "accounting/PackingList.h"
#include "support/QtPrinters.h"
#include "support/ScratchFiles.h"
#include "textconv/Exception.h"

#include <gtest/gtest.h>

namespace dravo {

namespace {

struct BundleCase
{
    const char *quantity;
    const char *bundleSize;
    qint64 quantityCounted;
    qint64 bundles;
    qint64 remainder;
    const char *problem; // empty for a quantity that counts
};

// At 250 a bundle, 1030 copies make 4 bundles (1000) and leave 30; 49 at 50 make no bundle and are
// all remainder. Spaces around a number are ignored, and 99999999999, past the 32-bit range, is
// reported as not a number.
const BundleCase bundleCases[] = {
    {"1000", "100", 1000, 10, 0, ""},
    {"1030", "100", 1030, 10, 30, ""},
    {"1030", "250", 1030, 4, 30, ""},
    {"49", "50", 49, 0, 49, ""},
    {"50", "50", 50, 1, 0, ""},
    {" 250 ", "150", 250, 1, 100, ""},
    {"0", "100", 0, 0, 0, "0 — не больше нуля"},
    {"-40", "100", 0, 0, 0, "-40 — не больше нуля"},
    {"", "100", 0, 0, 0, "не указано"},
    {"  ", "100", 0, 0, 0, "не указано"},
    {"абв", "100", 0, 0, 0, "«абв» — не число"},
    {"12,5", "100", 0, 0, 0, "«12,5» — не число"},
    {"99999999999", "100", 0, 0, 0, "«99999999999» — не число"},
};

// Where a bundle size would leave every bundle uncountable.
const char *const badBundleSizes[][2] = {
    {"", "Упаковочный лист не составить: размер пачки не указан"},
    {"0", "Упаковочный лист не составить: размер пачки «0» — не число больше нуля"},
    {"-50", "Упаковочный лист не составить: размер пачки «-50» — не число больше нуля"},
    {"сто", "Упаковочный лист не составить: размер пачки «сто» — не число больше нуля"},
};

} // namespace

TEST(PackingList, EachDestinationIsWholeBundlesAndTheCopiesLeftOver)
{
    for (const BundleCase &c : bundleCases) {
        SCOPED_TRACE(std::string("quantity \"") + c.quantity + "\" at " + c.bundleSize);
        const PackingList list = packingListOf(packingJob({{"ЦЕНТР", c.quantity}}, c.bundleSize), 0);
        // An assertion that ends the test, since first() below must not be called on an empty
        // list.
        ASSERT_EQ(list.lines.size(), 1);
        const PackingLine &line = list.lines.first();
        EXPECT_EQ(line.quantity, c.quantityCounted);
        EXPECT_EQ(line.bundles, c.bundles);
        EXPECT_EQ(line.remainder, c.remainder);
        EXPECT_EQ(line.quantityProblem, QString::fromUtf8(c.problem));
        EXPECT_EQ(list.totalQuantity, c.quantityCounted);
    }
}

TEST(PackingList, ABundleSizeThatIsNoNumberAboveZeroMakesNoList)
{
    // The quantity is a good one throughout, so the failure can come only from the bundle size.
    for (const auto &[size, message] : badBundleSizes) {
        SCOPED_TRACE(size);
        EXPECT_EQ(failureOf([&] { packingListOf(packingJob({{"ЦЕНТР", "1000"}}, size), 0); }), QString::fromUtf8(message));
    }
}

// Rows without a name are skipped wherever they are; a row whose quantity counts for
// nothing stays on the list, said to be wrong, and adds nothing to the totals. The copies
// counted fill the rows from the top, a row without a name taking its quantity too.
TEST(PackingList, ListsTheNamedRowsWithTheirTotalsAndSaysWhichQuantityIsWrong)
{
    RunRecord job = packingJob({{"ЦЕНТР", "1030"}, {"", "500"}, {"СЕВЕР", "абв"}, {"  ", "70"}, {"Склад\nзапас", "250"}});
    job.rows[9] = {QStringLiteral("ЮГ"), QStringLiteral("40")};
    // Needed again because the tenth row was set after packingJob() had derived the numbers from
    // the texts.
    fillNumbersFromTexts(job);
    // Of 1700 copies ЦЕНТР takes 1030 and the unnamed row 500, leaving 170; СЕВЕР takes none, the
    // blank-named row 70, and Склад запас gets the last 100 of its 250. Nothing is left for ЮГ.
    const PackingList list = packingListOf(job, 1700);

    // Bundles and remainder follow the quantity ordered, not the copies counted: 250 gives 2 and
    // 50 though only 100 are counted. The total of 1320 is 1030 + 250 + 40, without the unnamed
    // rows' 570. The line break in a name becomes a space.
    const QList<QStringList> expected = {
        {"Направление", "Количество", "Отсчитано", "Пачек", "Остаток"},
        {"ЦЕНТР", "1030", "1030", "10", "30"},
        {"СЕВЕР", "«абв» — не число", "0", "0", "0"},
        {"Склад запас", "250", "100", "2", "50"},
        {"ЮГ", "40", "0", "0", "40"},
        {"Итого", "1320", "1130", "12", "120"},
    };
    EXPECT_EQ(packingListRows(list), expected);
    EXPECT_FALSE(packingListNote(list).isEmpty());
    EXPECT_EQ(packingListHeading(list), (QStringList{"Задание: Вечерний город", "Номер заказа: З-117",
                                                     "Машина: Ротация 2", "Дата: 13.03.2026", "Пачка: 100 экз."}));

    // Missing job details get placeholders in the heading, and once the one wrong quantity is a
    // number the note is empty.
    job.jobName.clear();
    job.orderNumber.clear();
    job.rows[2].quantity = QStringLiteral("300");
    fillNumbersFromTexts(job);
    const PackingList fixed = packingListOf(job, 1700);
    EXPECT_EQ(packingListHeading(fixed).mid(0, 2), (QStringList{"Задание: без названия", "Номер заказа: —"}));
    EXPECT_EQ(packingListNote(fixed), "");
}

} // namespace dravo
