/*
 * Checks packing lists from the arithmetic of a single row up to the finished page. Jobs go
 * through packingListOf together with a number of copies counted, and the lines, totals, heading
 * and note are compared with fixed figures; one job first passes through a journal file and
 * LocalHistory. The page tests put one sample list through the direct PDF writer and through a
 * QPrinter, with the same check on both, then make writing fail.
 */
#include "journal/JournalDatabase.h"
#include "journal/SampleRecords.h"
#include "support/ScratchFiles.h"
#include "textconv/Exception.h"
#include "ui/LocalHistory.h"
#include "ui/PackingFixture.h"
#include "ui/PackingListPages.h"
#include "ui/PdfPages.h"

#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One row's quantity and the bundle size as typed, with what must come of them. For a quantity
// that counts, bundles * size + remainder gives it back: 1030 at 250 is 4 * 250 + 30. With a
// problem all three numbers are 0.
struct BundleCase
{
    const char *quantity;
    const char *bundleSize;
    qint64 quantityCounted;
    qint64 bundles;
    qint64 remainder;
    const char *problem; // empty for a quantity that counts
};

// The edges matter here: 49 at 50 makes no bundle, 50 makes exactly one, and blanks around 250 are
// ignored. 99999999999 would fit the qint64 fields but must still be refused.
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
        // With 0 copies counted, only the split of the quantity is under test.
        const PackingList list = packingListOf(packingJob({{"ЦЕНТР", c.quantity}}, c.bundleSize), 0);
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
    // Row 9 lies beyond the five rows given above, so ЮГ appearing in the list shows that a gap
    // does not end it.
    job.rows[9] = {QStringLiteral("ЮГ"), QStringLiteral("40")};
    fillNumbersFromTexts(job);
    // The 1700 copies run down the rows: 1030 to ЦЕНТР, 500 and 70 to the two nameless rows, none
    // to СЕВЕР, the last 100 to Склад запас and none to ЮГ. Only named rows are summed: 1030 + 250
    // + 40 = 1320 wanted, 1030 + 100 = 1130 counted.
    const PackingList list = packingListOf(job, 1700);

    // Bundles and remainder follow the quantity wanted, not the copies counted: Склад запас has
    // 100 counted but still shows 2 bundles and 50 over. The line break in its name becomes a
    // space.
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

    job.jobName.clear();
    job.orderNumber.clear();
    // Row 2 is СЕВЕР, the only wrong quantity; with it corrected the note must be empty.
    job.rows[2].quantity = QStringLiteral("300");
    fillNumbersFromTexts(job);
    const PackingList fixed = packingListOf(job, 1700);
    EXPECT_EQ(packingListHeading(fixed).mid(0, 2), (QStringList{"Задание: без названия", "Номер заказа: —"}));
    EXPECT_EQ(packingListNote(fixed), "");
}

// The history lists a job from the journal: each destination gets its own row's quantity
// and its share of the copies, whatever the rows above it and whatever its name holds.
TEST(PackingList, AJobListedFromTheJournalKeepsEachDestinationsOwnRow)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("journal.sqlite"));
    RunRecord job = packingJob({});
    job.id = QStringLiteral("rows");
    job.endedAt = job.startedAt.addSecs(1800);
    job.end = SessionEnd::Operator;
    job.rows = rowsOnlyTheirTableKeeps();
    {
        // The inner block destroys the journal object before LocalHistory opens the same file.
        JournalDatabase journal(file);
        journal.openForWriting();
        journal.save(job, {});
    }
    // The window is a minute either side of the start and the run ends 1800 seconds later, so the
    // job must be found by its start.
    const QList<RunRecord> listed =
        LocalHistory(file).runsStartedBetween(job.startedAt.addSecs(-60), job.startedAt.addSecs(60));
    ASSERT_EQ(listed.size(), 1);
    // C gets only 40 of its 50, so the copies ran out there: the other 350 of the 390 went to rows
    // above it.
    const QList<QStringList> expected = {
        {"Направление", "Количество", "Отсчитано", "Пачек", "Остаток"},
        {"C", "50", "40", "0", "50"},
        {"Киоск, вокзал", "30", "0", "0", "30"},
        {"Итого", "80", "40", "0", "80"},
    };
    EXPECT_EQ(packingListRows(packingListOf(listed.first(), 390)), expected);
}

namespace {

// ASSERT and GTEST_SKIP return from this helper only, not from the test, so callers make it their
// last statement. Without pdftotext the signature and page size are still checked.
void expectPackingListText(const QString &path)
{
    const QByteArray bytes = readBytes(path);
    ASSERT_TRUE(bytes.startsWith("%PDF-")) << bytes.left(40).toStdString();
    // value(0) yields an invalid size when no page box is found, so the check fails instead of
    // reading past the list. toSize rounds A4's 595.28 by 841.89 points.
    EXPECT_EQ(pdfPageSizes(bytes).value(0).toSize(), QSize(595, 842)); // A4 upright
    if (!canReadPdfText())
        GTEST_SKIP() << "pdftotext (poppler-utils) not installed: the list's text is not checked";
    const QString text = pdfTextOf(path);
    for (const char *line : {"Упаковочный лист", "Задание: Вечерний город", "Номер заказа: З-117", "Машина: Ротация 2",
                             "Дата: 13.03.2026", "Пачка: 100 экз.", "Направление", "Количество", "Отсчитано", "Пачек",
                             "Остаток", "ЦЕНТР", "1030", "«абв» — не число", "Итого", "1120", "1075"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << "\n---\n" << text.toStdString();
}

PackingList sampleList()
{
    // Gives the totals looked for above: 1030 + 90 = 1120 wanted, and 1075 counted, 1030 for ЦЕНТР
    // and 45 for ЮГ.
    return packingListOf(packingJob({{"ЦЕНТР", "1030"}, {"СЕВЕР", "абв"}, {"ЮГ", "90"}}), 1075);
}

} // namespace

TEST(PackingListPages, TheListIsWrittenAsAPdfWithItsHeadingTableAndTotals)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("list.pdf"));
    writePackingListPdf(path, sampleList());
    expectPackingListText(path);
}

TEST(PackingListPages, ThePrinterGetsTheSameList)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(packingListPageLayout());
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printPackingList(printer, sampleList());
    expectPackingListText(path);
}

TEST(PackingListPages, AFolderThatCannotBeWrittenGivesAMessageAndLeavesTheOldFile)
{
    QTemporaryDir folder;
    const QString missing = folder.filePath(QStringLiteral("no-such-folder/list.pdf"));
    const QString message = failureOf([&] { writePackingListPdf(missing, sampleList()); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("Упаковочный лист не записан: файл %1 не открывается").arg(missing)))
        << message.toStdString();

    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "full disk" : "read-only disk");
        ScratchTmpfs disk(256 * 1024);
        if (!disk.isMounted())
            GTEST_SKIP() << "no tmpfs to fill or make read-only: " << disk.failure().toStdString();
        const QString kept = disk.path() + QStringLiteral("/list.pdf");
        // The old file has to exist before the disk is filled or made read-only; it could not be
        // written afterwards.
        writeBytes(kept, "kept");
        ASSERT_TRUE(full ? disk.fillUp() : disk.remountReadOnly());
        EXPECT_TRUE(failureOf([&] { writePackingListPdf(kept, sampleList()); })
                        .startsWith(QStringLiteral("Упаковочный лист не записан")));
        EXPECT_EQ(readBytes(kept), "kept");
        // filter matches any part of a name, so a leftover such as list.pdf.tmp would show up here
        // too.
        EXPECT_EQ(folderEntries(disk.path()).filter(QStringLiteral("list.pdf")), QStringList{"list.pdf"});
    }
}
