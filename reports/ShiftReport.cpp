/*
 * Lays the report out from top to bottom, each block starting at the painter's current line. The
 * same painting serves a PDF file and a printer; the PDF is given the page layout defined here,
 * while the printer keeps its own. The shifts' table and the chart are the one place where blocks
 * may stand side by side, so there the current line is set by hand.
 */
#include "reports/ShiftReport.h"

#include "reports/DocumentOutput.h"
#include "textconv/Wording.h"

#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace dravo {

namespace {

constexpr double smallestChart = 200;
constexpr double tallestChart = 300;
constexpr double gutter = 18;

// The shifts' totals with the chart beside them, as the window has them, where both fit
// on one page; else one after the other.
void paintShiftsAndChart(ReportPainter &page, const ShiftReport &report)
{
    const QString caption = wording("ShiftReport", "По сменам");
    const bool withChart = !report.chart.title.isEmpty();
    const double shiftsWidth = page.tableWidth(report.shifts);
    const double shiftsHeight = page.tableHeight(report.shifts) + 2 * ReportPainter::textSize;
    const double bandHeight = std::max(shiftsHeight, withChart ? smallestChart : 0.0);
    // The chart needs twice smallestChart, 400 points, in width: on a page 774 points wide the
    // shifts' table may take up to 774 - 18 - 400 = 356.
    const bool sideBySide = withChart && bandHeight <= page.page().height()
                         && shiftsWidth + gutter + 2 * smallestChart <= page.page().width();
    if (!sideBySide) {
        page.textLine(caption, true);
        page.table(report.shifts);
        if (withChart) {
            page.space();
            if (page.spaceLeft() < smallestChart)
                page.newPage();
            const double height = std::min(tallestChart, page.spaceLeft());
            page.chart(report.chart, QRectF(page.page().left(), page.y(), page.page().width(), height));
            page.moveTo(page.y() + height);
        }
        return;
    }
    // The whole band has to fit before it starts: if the table ran on to the next page, `top`
    // would no longer belong to the page being painted.
    if (page.spaceLeft() < bandHeight)
        page.newPage();
    const double top = page.y();
    page.textLine(caption, true);
    page.table(report.shifts);
    const double chartHeight = std::min(std::max(bandHeight, tallestChart), page.page().bottom() - top);
    const double left = page.page().left() + shiftsWidth + gutter;
    page.chart(report.chart, QRectF(left, top, page.page().right() - left, chartHeight));
    // Goes on below whichever of the two reaches further down.
    page.moveTo(std::max(page.y(), top + chartHeight));
}

} // namespace

QPageLayout shiftReportPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
}

bool paintShiftReport(QPagedPaintDevice &device, const ShiftReport &report)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    ReportPainter page(painter, device);
    page.title(report.title);
    for (const QString &line : report.heading)
        page.textLine(line);
    page.space();
    page.table(report.runs);
    page.space();
    page.textLine(report.rangeTotals, true);
    if (!report.accountingTotals.isEmpty())
        page.textLine(report.accountingTotals, true);
    page.space();
    paintShiftsAndChart(page, report);
    // The first row is the header, so a table of one row holds no stops.
    if (report.stopReasons.rows.size() > 1) {
        page.space();
        page.textLine(wording("ShiftReport", "Простои по причинам"), true);
        page.table(report.stopReasons);
    }
    return painter.end();
}

void writeShiftReportPdf(const QString &path, const ShiftReport &report)
{
    writeDocumentPdf(path, shiftReportPageLayout(), report.title, wording("ShiftReport", "Отчет не записан"),
                     [&report](QPagedPaintDevice &device) { return paintShiftReport(device, report); });
}

void printShiftReport(QPrinter &printer, const ShiftReport &report)
{
    printDocument(printer, wording("ShiftReport", "Отчет не напечатан"),
                  [&report](QPagedPaintDevice &device) { return paintShiftReport(device, report); });
}

} // namespace dravo
