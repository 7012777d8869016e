/*
 * Turns a packing list into one label record per bundle and lays the records out on pages.
 * bundleLabelsOf expands the list; the PDF, printer and image outputs then all go through
 * paintLabelPage, which puts one label in each cell of the layout's grid. Positions are in points
 * (1/72 inch): the painter is scaled to its device first, so one layout serves any resolution.
 * Paging holds together because labelsPerPage and labelCells both take their numbers from gridOf.
 */
#include "dispatch/BundleLabels.h"

#include "reports/DocumentOutput.h"
#include "textconv/Exception.h"
#include "textconv/FigureText.h"
#include "textconv/Wording.h"

#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

namespace dravo {

namespace {

// Full bundles plus one for a partial last bundle: 3 bundles with a remainder of 20 need 4 labels,
// with a remainder of 0 just 3.
qint64 labelsOfLine(const PackingLine &line)
{
    return line.bundles + (line.remainder > 0 ? 1 : 0);
}

// Columns as the width, rows as the height. OnePerPage leaves the switch and gets the 1 × 1 grid
// below it.
QSizeF gridOf(LabelLayout layout)
{
    switch (layout) {
    case LabelLayout::A4TwoByFour: return {2, 4};
    case LabelLayout::A4ThreeByEight: return {3, 8};
    case LabelLayout::OnePerPage: break;
    }
    return {1, 1};
}

// 100 × 70 mm: the roll most often sold for the desktop thermal printers with a 4-inch
// (104 mm) head; across its width the destination still reads from a step away.
QPageSize labelPrinterPage()
{
    // ExactMatch keeps Qt from taking a standard size that is merely close to this one.
    return QPageSize(QSizeF(100, 70), QPageSize::Millimeter, wording("BundleLabels", "Этикетка 100 × 70 мм"), QPageSize::ExactMatch);
}

// Called before output starts, so a job without bundles ends in a message and not in an empty
// document.
void throwIfNoLabels(const QList<BundleLabel> &labels, const QString &failure)
{
    if (labels.isEmpty())
        throw Exception(wording("BundleLabels", "%1: нет ни одной пачки").arg(failure));
}

} // namespace

QList<BundleLabel> bundleLabelsOf(const PackingList &list)
{
    qint64 count = 0;
    for (const PackingLine &line : list.lines)
        count += labelsOfLine(line);
    // Counted before any label is built, so a slip in a quantity costs no memory. Exactly
    // mostBundleLabels still passes.
    if (count > mostBundleLabels)
        throw Exception(wording("BundleLabels", "Этикеток вышло бы %1, больше %2: проверьте количества направлений")
                            .arg(count)
                            .arg(mostBundleLabels));
    const QString date = dayText(list.date);
    QList<BundleLabel> labels;
    labels.reserve(count);
    for (const PackingLine &line : list.lines) {
        const qint64 bundles = labelsOfLine(line);
        for (qint64 number = 1; number <= bundles; ++number) {
            // Numbers up to line.bundles are full bundles; the one after them exists only for a
            // remainder and holds it. A bundle size of 100 with 2 bundles and a remainder of 30
            // gives 100, 100 and 30 copies, numbered 1 to 3 of 3.
            const qint64 copies = number <= line.bundles ? list.bundleSize : line.remainder;
            labels << BundleLabel{list.jobName, date, line.destination, number, bundles, copies, list.orderNumber, list.press};
        }
    }
    return labels;
}

QString labelLayoutName(LabelLayout layout)
{
    switch (layout) {
    case LabelLayout::A4TwoByFour: return QStringLiteral("A4, 2 × 4");
    case LabelLayout::A4ThreeByEight: return QStringLiteral("A4, 3 × 8");
    case LabelLayout::OnePerPage: break;
    }
    return wording("BundleLabels", "По одной на страницу");
}

QPageLayout labelPageLayout(LabelLayout layout)
{
    const QPageSize size = layout == LabelLayout::OnePerPage ? labelPrinterPage() : QPageSize(QPageSize::A4);
    // No margins, as the cells divide the whole sheet; fitLabelLines keeps the text clear of the
    // edges with its own padding.
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

int labelsPerPage(LabelLayout layout)
{
    const QSizeF grid = gridOf(layout);
    return int(grid.width() * grid.height());
}

QList<QRectF> labelCells(LabelLayout layout, const QSizeF &page)
{
    const QSizeF grid = gridOf(layout);
    const double width = page.width() / grid.width();
    const double height = page.height() / grid.height();
    QList<QRectF> cells;
    // Row by row, left to right: a 600 × 800 page at 2 × 4 has cells of 300 × 200, and the sixth
    // (row 2, column 1) starts at 300, 400.
    for (int row = 0; row < grid.height(); ++row) {
        for (int column = 0; column < grid.width(); ++column)
            cells << QRectF(column * width, row * height, width, height);
    }
    return cells;
}

QList<LabelLine> bundleLabelLines(const BundleLabel &label, const QRectF &cell)
{
    QStringList orderAndPress;
    if (!label.orderNumber.isEmpty())
        orderAndPress << wording("BundleLabels", "Заказ %1").arg(label.orderNumber);
    if (!label.press.isEmpty())
        orderAndPress << wording("BundleLabels", "Машина %1").arg(label.press);
    // Shares are relative to their sum. With the order line they add up to 6.8, so the destination
    // gets 1.7 / 6.8, a quarter of the height; without it the sum is 6.0 and the other lines grow.
    QList<LabelText> texts = {{label.jobName, 1.0, true, true}, {label.date, 0.8, false}};
    if (!orderAndPress.isEmpty())
        texts << LabelText{orderAndPress.join(QStringLiteral(" · ")), 0.8, false};
    texts << LabelText{label.destination, 1.7, true, true}
          << LabelText{wording("BundleLabels", "Пачка %1 из %2").arg(label.number).arg(label.bundles), 1.2, false}
          << LabelText{wording("BundleLabels", "%1 экз.").arg(label.copies), 1.3, true};
    return fitLabelLines(texts, cell);
}

void paintLabelPage(QPainter &painter, const QSizeF &page, LabelLayout layout, const QList<BundleLabel> &labels)
{
    const QList<QRectF> cells = labelCells(layout, page);
    painter.setPen(Qt::black);
    // Stops at whichever runs out first: a short last page leaves its other cells blank.
    for (qsizetype i = 0; i < labels.size() && i < cells.size(); ++i)
        paintLabelLines(painter, bundleLabelLines(labels[i], cells[i]));
}

QImage labelPageImage(const QList<BundleLabel> &labels, LabelLayout layout, int dotsPerInch)
{
    const QSizeF page = labelPageLayout(layout).fullRect(QPageLayout::Point).size();
    // At 144 dots per inch the scale is 2, so a page of 595 × 842 points becomes 1190 × 1684
    // pixels.
    const double scale = dotsPerInch / 72.0;
    QImage image((page * scale).toSize(), QImage::Format_RGB32);
    // QImage keeps its resolution per metre: 300 dots per inch are 11811.
    const int dotsPerMetre = qRound(dotsPerInch / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    // A new QImage has undefined pixels, and the labels paint text only.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    paintLabelPage(painter, page, layout, labels.mid(0, labelsPerPage(layout)));
    return image;
}

bool paintLabels(QPagedPaintDevice &device, const QList<BundleLabel> &labels, LabelLayout layout)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const double scaleX = device.logicalDpiX() / 72.0;
    const double scaleY = device.logicalDpiY() / 72.0;
    painter.scale(scaleX, scaleY);
    // The page in points, the unit the scaled painter now draws in: 2480 dots at 300 per inch are
    // 595.2 points.
    const QSizeF page(device.width() / scaleX, device.height() / scaleY);
    const int perPage = labelsPerPage(layout);
    for (qsizetype first = 0; first < labels.size(); first += perPage) {
        // The device begins on its first page, so a new one is asked for only before the later
        // ones: 50 labels at 24 a page start pages at 0, 24 and 48.
        if (first > 0 && !device.newPage())
            return false;
        paintLabelPage(painter, page, layout, labels.mid(first, perPage));
    }
    return painter.end();
}

void writeLabelsPdf(const QString &path, const QList<BundleLabel> &labels, LabelLayout layout)
{
    const QString failure = wording("BundleLabels", "Этикетки не записаны");
    throwIfNoLabels(labels, failure);
    writeDocumentPdf(path, labelPageLayout(layout), wording("BundleLabels", "Этикетки пачек"), failure,
                     [&](QPagedPaintDevice &device) { return paintLabels(device, labels, layout); });
}

void printLabels(QPrinter &printer, const QList<BundleLabel> &labels, LabelLayout layout)
{
    const QString failure = wording("BundleLabels", "Этикетки не напечатаны");
    throwIfNoLabels(labels, failure);
    // The painter's page is then the whole sheet, which the cells divide as it is cut.
    printer.setFullPage(true);
    printDocument(printer, failure, [&](QPagedPaintDevice &device) { return paintLabels(device, labels, layout); });
}

} // namespace dravo
