/*
 * Follows bundle labels from a job to paper. Rows of destination and quantity become a packing
 * list, then one label a bundle, and the tests check the numbering, the lines laid out in a cell,
 * the painted dots and the PDF or printer pages. Cells and lines are measured in points, 72 to the
 * inch, and are converted to millimetres or dots only to be compared. Painting is judged by
 * looking for dark dots where none may be, using texts longer than a label can hold. The failure
 * cases compare the message and check that an existing file keeps its bytes.
 */
#include "accounting/PackingFixture.h"
#include "dispatch/BundleLabels.h"
#include "support/PdfPages.h"
#include "support/ScratchFiles.h"
#include "textconv/Exception.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace dravo {

namespace {

// Quantities and bundle size are passed as text, as the job holds them, so a test can also give a
// quantity that is no number.
QList<BundleLabel> labelsOfJob(const std::vector<std::pair<QString, QString>> &rows, const QString &bundleSize = "100")
{
    return bundleLabelsOf(packingListOf(packingJob(rows, bundleSize), 0));
}

// "ЦЕНТР 3/11 100": where a label is in its destination's run, and its copies.
QStringList numbering(const QList<BundleLabel> &labels)
{
    QStringList texts;
    for (const BundleLabel &label : labels)
        texts << QStringLiteral("%1 %2/%3 %4").arg(label.destination).arg(label.number).arg(label.bundles).arg(label.copies);
    return texts;
}

// A 100,000-copy job in 50-copy bundles.
QList<BundleLabel> twoThousandLabels()
{
    // 40000 / 50 = 800, 35000 / 50 = 700 and 25000 / 50 = 500 bundles, 2000 in all, with no
    // remainder.
    return labelsOfJob({{"ЦЕНТР", "40000"}, {"СЕВЕР", "35000"}, {"ЮГ", "25000"}}, "50");
}

// Texts at their longest: a job and a destination far wider than any label.
BundleLabel longestLabel()
{
    const QString job = QStringLiteral("Областная ежедневная общественно-политическая газета «Вечерний город» ");
    const QString destination = QStringLiteral("Железнодорожный вокзал, киоски пригородных касс и зал ожидания ");
    // The copies are the largest 32-bit int. The order number and the press are left empty, so
    // they get no line, and the line counts expected further down rely on that.
    return {job.repeated(3), QStringLiteral("13.03.2026"), destination.repeated(3), 123456, 123456, 2147483647};
}

bool isInk(QRgb pixel)
{
    // Grey runs from 0 for black to 255 for white; the limit leaves out the faintest edges of
    // smoothed letters.
    return qGray(pixel) < 200;
}

} // namespace

TEST(BundleLabels, EveryBundleHasALabelNumberedInItsDestinationTheLastHoldingTheRemainder)
{
    const QList<BundleLabel> labels =
        labelsOfJob({{"ЦЕНТР", "430"}, {"СЕВЕР", "200"}, {"ЗАПАС", "0"}, {"ЮГ", "30"}, {"ВОСТОК", "x"}});
    // 430 makes four bundles of 100 and one of 30, while 200 makes two with no empty third. The
    // destinations with quantity "0" and "x" get no label and don't disturb the numbering of the
    // others.
    EXPECT_EQ(numbering(labels), (QStringList{"ЦЕНТР 1/5 100", "ЦЕНТР 2/5 100", "ЦЕНТР 3/5 100", "ЦЕНТР 4/5 100",
                                              "ЦЕНТР 5/5 30", "СЕВЕР 1/2 100", "СЕВЕР 2/2 100", "ЮГ 1/1 30"}));
    EXPECT_EQ(labels.first().jobName, "Вечерний город");
    EXPECT_EQ(labels.first().date, "13.03.2026");

    const QList<BundleLabel> big = twoThousandLabels();
    EXPECT_EQ(big.size(), 2000);
    // Index 799 is the last of the 800 labels of the first destination, so the two taken here show
    // the numbering starting again at 1.
    EXPECT_EQ(numbering(big.mid(799, 2)), (QStringList{"ЦЕНТР 800/800 50", "СЕВЕР 1/700 50"}));
}

// A bundle found far from its press tells which order and which press it came from; a job
// without either has no line for them.
TEST(BundleLabels, ALabelCarriesTheOrderNumberAndThePress)
{
    const QList<BundleLabel> labels = labelsOfJob({{"ЦЕНТР", "150"}});
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels.first().orderNumber, "З-117");
    EXPECT_EQ(labels.first().press, "Ротация 2");
    for (const LabelLayout layout : allLabelLayouts) {
        SCOPED_TRACE(labelLayoutName(layout).toStdString());
        // The cell comes from the full page size in points, without taking off margins.
        const QRectF cell = labelCells(layout, labelPageLayout(layout).fullRect(QPageLayout::Point).size()).first();
        const QList<LabelLine> lines = bundleLabelLines(labels.first(), cell);
        QStringList texts;
        for (const LabelLine &line : lines) {
            texts << line.text;
            EXPECT_TRUE(cell.contains(line.rect));
        }
        // The order of the lines is part of the check: the order number and press share the third
        // line, above the destination.
        EXPECT_EQ(texts, (QStringList{"Вечерний город", "13.03.2026", "Заказ З-117 · Машина Ротация 2", "ЦЕНТР",
                                      "Пачка 1 из 2", "100 экз."}));
    }

    BundleLabel onlyPress = labels.first();
    onlyPress.orderNumber.clear();
    // 100 × 70 mm in whole points, the size of the one-per-page label.
    const QRectF cell(0, 0, 283, 198);
    // With the order number gone the separator goes too, so the line doesn't begin with a stray
    // dot.
    EXPECT_EQ(bundleLabelLines(onlyPress, cell)[2].text, "Машина Ротация 2");
    onlyPress.press.clear();
    // With both empty the line is dropped, not left blank, so the destination moves up to index 2.
    EXPECT_EQ(bundleLabelLines(onlyPress, cell).size(), 5);
    EXPECT_EQ(bundleLabelLines(onlyPress, cell)[2].text, "ЦЕНТР");
}

TEST(BundleLabels, AQuantityThatWouldMakeTensOfThousandsOfPagesIsRefused)
{
    // 2500000 / 50 = 50000 labels, exactly the limit, is still accepted. One more copy for another
    // destination needs a bundle of its own, and that 50001st label is refused.
    EXPECT_EQ(labelsOfJob({{"ЦЕНТР", "2500000"}}, "50").size(), mostBundleLabels);
    const QString message = failureOf([] { labelsOfJob({{"ЦЕНТР", "2500000"}, {"ЮГ", "1"}}, "50"); });
    EXPECT_EQ(message, "Этикеток вышло бы 50001, больше 50000: проверьте количества направлений");
}

TEST(LabelLayouts, CellsDivideThePageEdgeToEdgeWithoutOverlapping)
{
    struct Expected
    {
        LabelLayout layout;
        QSizeF pageMillimetres;
        QSizeF cellMillimetres;
        int cells;
    };
    // The cell sizes are the page divided by the grid: 210 / 2 = 105 and 297 / 4 = 74.25 mm, then
    // 210 / 3 = 70 and 297 / 8 = 37.125 mm.
    const Expected layouts[] = {{LabelLayout::A4TwoByFour, {210, 297}, {105, 74.25}, 8},
                                {LabelLayout::A4ThreeByEight, {210, 297}, {70, 37.125}, 24},
                                {LabelLayout::OnePerPage, {100, 70}, {100, 70}, 1}};
    for (const Expected &e : layouts) {
        SCOPED_TRACE(labelLayoutName(e.layout).toStdString());
        const QSizeF page = labelPageLayout(e.layout).fullRect(QPageLayout::Point).size();
        EXPECT_NEAR(page.width() / pointsPerMillimetre, e.pageMillimetres.width(), 0.5);
        EXPECT_NEAR(page.height() / pointsPerMillimetre, e.pageMillimetres.height(), 0.5);
        const QList<QRectF> cells = labelCells(e.layout, page);
        ASSERT_EQ(cells.size(), e.cells);
        EXPECT_EQ(labelsPerPage(e.layout), e.cells);
        // Cells that lie inside the page, don't overlap in any pair and add up to the page's area
        // can leave no gap between them.
        double area = 0;
        for (int i = 0; i < cells.size(); ++i) {
            // Qt keeps a page's size in whole points: a third of a millimetre.
            EXPECT_NEAR(cells[i].width() / pointsPerMillimetre, e.cellMillimetres.width(), 0.36);
            EXPECT_NEAR(cells[i].height() / pointsPerMillimetre, e.cellMillimetres.height(), 0.36);
            // The hundredth of a point allows for rounding in the division of the page.
            EXPECT_TRUE(QRectF(QPointF(), page).adjusted(-0.01, -0.01, 0.01, 0.01).contains(cells[i]));
            for (int j = i + 1; j < cells.size(); ++j)
                EXPECT_LT(cells[i].intersected(cells[j]).width() * cells[i].intersected(cells[j]).height(), 0.01);
            area += cells[i].width() * cells[i].height();
        }
        EXPECT_NEAR(area, page.width() * page.height(), 1);
    }
}

// The longest texts come out smaller, on two lines or shortened, never past the cell.
TEST(LabelLayouts, ALabelsTextStaysInsideItsCellAtEveryLayout)
{
    for (const LabelLayout layout : allLabelLayouts) {
        SCOPED_TRACE(labelLayoutName(layout).toStdString());
        const QRectF cell = labelCells(layout, labelPageLayout(layout).fullRect(QPageLayout::Point).size()).first();
        // The cell painted at 150 dots an inch in the middle of a blank field around it.
        const double scale = 150 / 72.0;
        // The field is twice the cell each way and the cell sits half a cell in from every side.
        // Text running over an edge therefore lands on the blank margin and is found, instead of
        // being cut off by the image.
        const QRectF field(0, 0, cell.width() * 2, cell.height() * 2);
        const QRectF placed(cell.width() / 2, cell.height() / 2, cell.width(), cell.height());
        QImage image((field.size() * scale).toSize(), QImage::Format_RGB32);
        // A new QImage holds undefined pixels, which could pass for ink.
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(scale, scale);
        const QList<LabelLine> lines = bundleLabelLines(longestLabel(), placed);
        paintLabelLines(painter, lines);
        painter.end();

        // toAlignedRect() rounds outwards, so a dot only partly covered by the cell's edge counts
        // as inside.
        const QRect inside = QRectF(placed.topLeft() * scale, placed.size() * scale).toAlignedRect();
        int inkInside = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (!isInk(image.pixel(x, y)))
                    continue;
                // An assertion, so the first stray dot ends the test instead of each one adding a
                // failure.
                ASSERT_TRUE(inside.contains(x, y)) << "ink at " << x << "," << y << " outside " << inside.x() << ","
                                                   << inside.y() << " " << inside.width() << "×" << inside.height();
                ++inkInside;
            }
        }
        // A label painted blank would pass the check above, so some ink is required.
        EXPECT_GT(inkInside, 500);

        // Carries the bottom of the line before, to show that the lines run downwards without
        // overlapping.
        double bottom = placed.top();
        for (const LabelLine &line : lines) {
            EXPECT_TRUE(placed.contains(line.rect));
            EXPECT_GE(line.rect.top(), bottom - 0.01);
            bottom = line.rect.bottom();
            // The box alone proves little: the text in its chosen font must fit the width too, and
            // the next check does the same for the height.
            EXPECT_LE(QFontMetricsF(line.font).horizontalAdvance(line.text), line.rect.width());
            EXPECT_LE(QFontMetricsF(line.font).height(), line.rect.height() + 0.01);
        }
        ASSERT_GE(lines.size(), 5);
        // The number and the copies must come out whole however long the other texts are; the
        // shortening falls on other lines.
        EXPECT_EQ(lines[lines.size() - 2].text, "Пачка 123456 из 123456");
        EXPECT_EQ(lines.last().text, "2147483647 экз.");
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const LabelLine &line) { return line.text.endsWith(u'…'); }));

        // A destination of a few words goes on two lines, whole and readable; a short one
        // stays on one, larger still.
        BundleLabel plain = longestLabel();
        plain.jobName = QStringLiteral("Вечерний город");
        plain.destination = QStringLiteral("Железнодорожный вокзал, киоски пригородных касс");
        const QList<LabelLine> broken = bundleLabelLines(plain, placed);
        // Job name, date, two lines of destination, bundle number and copies make six.
        ASSERT_EQ(broken.size(), 6);
        // Joining the two lines with one space gives back the whole text, so the break fell at a
        // space and no word was lost or shortened.
        EXPECT_EQ(broken[2].text + u' ' + broken[3].text, plain.destination);
        EXPECT_GE(broken[2].font.pixelSize(), 9);
        plain.destination = QStringLiteral("ЮГ");
        const QList<LabelLine> shortLines = bundleLabelLines(plain, placed);
        ASSERT_EQ(shortLines.size(), 5);
        EXPECT_EQ(shortLines[2].text, "ЮГ");
        EXPECT_GT(shortLines[2].font.pixelSize(), broken[2].font.pixelSize());
    }
}

// A full sheet of the longest labels: the lines where one label meets the next stay blank,
// and every label has its text.
TEST(LabelLayouts, ASheetsLabelsKeepClearOfOneAnother)
{
    // The one-per-page layout is left out, as its label has no neighbour.
    for (const LabelLayout layout : {LabelLayout::A4TwoByFour, LabelLayout::A4ThreeByEight}) {
        SCOPED_TRACE(labelLayoutName(layout).toStdString());
        const int dotsPerInch = 100;
        // As many labels as the sheet has cells, so that every cell has a full neighbour.
        const QImage image = labelPageImage(QList<BundleLabel>(labelsPerPage(layout), longestLabel()), layout, dotsPerInch);
        const double scale = dotsPerInch / 72.0;
        const QList<QRectF> cells = labelCells(layout, labelPageLayout(layout).fullRect(QPageLayout::Point).size());
        for (const QRectF &cell : cells) {
            // Rounding outwards can reach a dot past the sheet's edge, where there is no pixel to
            // read, so the area is cut to the image.
            const QRect dots = QRectF(cell.topLeft() * scale, cell.size() * scale).toAlignedRect().intersected(image.rect());
            // Counted for each cell separately, so that one empty label can't hide behind the ink
            // of the others.
            int ink = 0;
            for (int y = dots.top(); y <= dots.bottom(); ++y) {
                for (int x = dots.left(); x <= dots.right(); ++x) {
                    if (!isInk(image.pixel(x, y)))
                        continue;
                    ++ink;
                    // Two dots either side of the cell's edges stay blank.
                    ASSERT_TRUE(dots.adjusted(2, 2, -2, -2).contains(x, y)) << x << "," << y;
                }
            }
            EXPECT_GT(ink, 200);
        }
    }
}

// The labels come out on as many pages as the layout's cells need, the last page partly
// filled, each page of its size (the 2,000 labels of a big job are the benchmark's).
TEST(LabelPages, ThePdfHasThePagesTheLayoutNeeds)
{
    // 21 and 10 bundles of 50, each destination's last one its remainder.
    const QList<BundleLabel> labels = labelsOfJob({{"ЦЕНТР", "1030"}, {"ЮГ", "470"}}, "50");
    // 1030 / 50 gives 20 full bundles and one of 30, and 470 / 50 gives 9 and one of 20: 21 + 10 =
    // 31.
    ASSERT_EQ(labels.size(), 31);
    struct Expected
    {
        LabelLayout layout;
        qsizetype pages;
        QSize pagePoints;
    };
    // 31 labels need 4 pages of 8, 2 pages of 24, or 31 pages of one. The page sizes are A4 and
    // 100 × 70 mm in whole points.
    const Expected layouts[] = {{LabelLayout::A4TwoByFour, 4, {595, 842}},
                                {LabelLayout::A4ThreeByEight, 2, {595, 842}},
                                {LabelLayout::OnePerPage, 31, {283, 198}}};
    QTemporaryDir folder;
    for (const Expected &e : layouts) {
        SCOPED_TRACE(labelLayoutName(e.layout).toStdString());
        // The layout's number in the name keeps the files apart, and the text check after the loop
        // opens one of them again.
        const QString path = folder.filePath(QStringLiteral("labels-%1.pdf").arg(int(e.layout)));
        writeLabelsPdf(path, labels, e.layout);
        const QByteArray bytes = readBytes(path);
        EXPECT_EQ(pdfPageCount(bytes), e.pages);
        const QList<QSizeF> sizes = pdfPageSizes(bytes);
        // An assertion, because first() and last() need a list that isn't empty.
        ASSERT_EQ(sizes.size(), e.pages);
        EXPECT_EQ(sizes.first().toSize(), e.pagePoints);
        EXPECT_EQ(sizes.last().toSize(), e.pagePoints);
    }
    if (!canReadPdfText())
        GTEST_SKIP() << "pdftotext (poppler-utils) not installed: the labels' text is not checked";
    // The lines looked for are from the first and last labels of both runs, so a lost second page
    // would show.
    const QString text = pdfTextOf(folder.filePath(QStringLiteral("labels-%1.pdf").arg(int(LabelLayout::A4ThreeByEight))));
    for (const char *line : {"Вечерний город", "13.03.2026", "ЦЕНТР", "Пачка 1 из 21", "50 экз.", "Пачка 21 из 21",
                             "30 экз.", "Пачка 10 из 10", "20 экз."})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line;
}

// The label printer's page is its own: labels go one to each of its pages at its size.
TEST(LabelPages, ALabelPrinterPrintsOnItsOwnLabelSize)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    // Printing to a PDF lets the page size be read back without a device.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // Differs from the layout's own 100 × 70 mm on purpose: the pages must come out at 58 × 40.
    printer.setPageSize(QPageSize(QSizeF(58, 40), QPageSize::Millimeter));
    const QList<BundleLabel> labels = labelsOfJob({{"ЦЕНТР", "250"}});
    printLabels(printer, labels, LabelLayout::OnePerPage);
    const QByteArray bytes = readBytes(path);
    EXPECT_EQ(pdfPageCount(bytes), 3);
    // value(0) gives an invalid size when there is no page, so the comparisons below fail instead
    // of reading past the list.
    const QSizeF page = pdfPageSizes(bytes).value(0);
    EXPECT_NEAR(page.width() / pointsPerMillimetre, 58, 0.5);
    EXPECT_NEAR(page.height() / pointsPerMillimetre, 40, 0.5);
    if (canReadPdfText())
        EXPECT_TRUE(pdfTextOf(path).contains(QStringLiteral("Пачка 3 из 3"))) << pdfTextOf(path).toStdString();
}

TEST(LabelPages, NoBundlesOrAFolderThatCannotBeWrittenGiveAMessageAndLeaveTheOldFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("labels.pdf"));
    EXPECT_EQ(failureOf([&] { writeLabelsPdf(path, {}, LabelLayout::A4TwoByFour); }),
              "Этикетки не записаны: нет ни одной пачки");
    // The empty list is refused before any file is created.
    EXPECT_FALSE(QFile::exists(path));
    QPrinter printer;
    EXPECT_EQ(failureOf([&] { printLabels(printer, {}, LabelLayout::OnePerPage); }),
              "Этикетки не напечатаны: нет ни одной пачки");

    const QList<BundleLabel> labels = labelsOfJob({{"ЦЕНТР", "1030"}});
    const QString missing = folder.filePath(QStringLiteral("no-such-folder/labels.pdf"));
    const QString message = failureOf([&] { writeLabelsPdf(missing, labels, LabelLayout::A4ThreeByEight); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("Этикетки не записаны: файл %1 не открывается").arg(missing)))
        << message.toStdString();

    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "full disk" : "read-only disk");
        ScratchTmpfs disk(256 * 1024);
        if (!disk.isMounted())
            GTEST_SKIP() << "no tmpfs to fill or make read-only: " << disk.failure().toStdString();
        const QString kept = disk.path() + QStringLiteral("/labels.pdf");
        // The old file has to be there before the disk is filled or made read-only.
        writeBytes(kept, "kept");
        ASSERT_TRUE(full ? disk.fillUp() : disk.remountReadOnly());
        EXPECT_TRUE(failureOf([&] { writeLabelsPdf(kept, labels, LabelLayout::A4ThreeByEight); })
                        .startsWith(QStringLiteral("Этикетки не записаны")));
        EXPECT_EQ(readBytes(kept), "kept");
        // A partial copy left under a longer name containing labels.pdf would be listed here too;
        // only the old file may remain.
        EXPECT_EQ(folderEntries(disk.path()).filter(QStringLiteral("labels.pdf")), QStringList{"labels.pdf"});
    }
}

} // namespace dravo
