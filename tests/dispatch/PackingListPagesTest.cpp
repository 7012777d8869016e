/*
 * Checks a packing list at two stages: as table rows made from a job that has been saved to a
 * journal file and listed back, and as A4 pages written straight to a PDF or sent through a
 * printer. Both page tests start from sampleList and end in the same text check, so the two
 * outputs are held to one content. The last test makes writing fail in three ways and looks at the
 * message and at the file already there.
 */
#include "accounting/PackingFixture.h"
#include "dispatch/PackingListPages.h"
#include "history/LocalHistory.h"
#include "journal/JournalDatabase.h"
#include "journal/SampleRecords.h"
#include "support/PdfPages.h"
#include "support/ScratchFiles.h"
#include "textconv/Exception.h"

#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace dravo {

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
        JournalDatabase journal(file);
        journal.openForWriting();
        journal.save(job, {});
    }
    // The range reaches a minute to either side of the job's start, and the writing journal has
    // gone out of scope before the file is read.
    const QList<RunRecord> listed =
        LocalHistory(file).runsStartedBetween(job.startedAt.addSecs(-60), job.startedAt.addSecs(60));
    ASSERT_EQ(listed.size(), 1);
    const QList<QStringList> expected = {
        {"Направление", "Количество", "Отсчитано", "Пачек", "Остаток"},
        {"C", "50", "40", "0", "50"},
        {"Киоск, вокзал", "30", "0", "0", "30"},
        {"Итого", "80", "40", "0", "80"},
    };
    // Both quantities, 50 and 30, are below a pack of 100, so no pack is full and each remainder
    // is the whole quantity; the totals add up to 80 ordered and 40 counted.
    EXPECT_EQ(packingListRows(packingListOf(listed.first(), 390)), expected);
}

namespace {

// A failed ASSERT or a skip in here returns from this helper alone, so callers make it their last
// step.
void expectPackingListText(const QString &path)
{
    const QByteArray bytes = readBytes(path);
    ASSERT_TRUE(bytes.startsWith("%PDF-")) << bytes.left(40).toStdString();
    // An empty list of pages gives an invalid size here and fails the comparison instead of
    // crashing.
    EXPECT_EQ(pdfPageSizes(bytes).value(0).toSize(), QSize(595, 842)); // A4 upright
    if (!canReadPdfText())
        GTEST_SKIP() << "pdftotext (poppler-utils) not installed: the list's text is not checked";
    const QString text = pdfTextOf(path);
    for (const char *line : {"Упаковочный лист", "Задание: Вечерний город", "Номер заказа: З-117", "Машина: Ротация 2",
                             "Дата: 13.03.2026", "Пачка: 100 экз.", "Направление", "Количество", "Отсчитано", "Пачек",
                             "Остаток", "ЦЕНТР", "1030", "«абв» — не число", "Итого", "1120", "1075"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << "\n---\n" << text.toStdString();
}

// One quantity is not a number and stays out of the total: 1030 + 90 = 1120. The 1075 passed in is
// the count printed beside it.
PackingList sampleList()
{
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
    // PDF output stands in for paper, so the printed pages can be read back.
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
        writeBytes(kept, "kept");
        // The old file is written first, since neither a full nor a read-only disk would take it
        // afterwards.
        ASSERT_TRUE(full ? disk.fillUp() : disk.remountReadOnly());
        EXPECT_TRUE(failureOf([&] { writePackingListPdf(kept, sampleList()); })
                        .startsWith(QStringLiteral("Упаковочный лист не записан")));
        EXPECT_EQ(readBytes(kept), "kept");
        // The filter matches any name containing list.pdf, so a half-written temporary file named
        // after it would show up too.
        EXPECT_EQ(folderEntries(disk.path()).filter(QStringLiteral("list.pdf")), QStringList{"list.pdf"});
    }
}

} // namespace dravo
