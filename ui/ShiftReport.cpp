/*
 * Lays out a shift report on pages and sends it to a PDF file or a printer through one painting
 * routine. writeShiftReportPdf and printShiftReport each hand their device to paintShiftReport,
 * which passes text, tables and a chart to a ReportPainter. That painter keeps a current line,
 * m_y, which text and tables push down, and turns the page when the room runs out. Tables are
 * measured before they are drawn, and the measuring leaves the chosen type size in m_tableSize for
 * the drawing. A device's layout and resolution must be set before painting, since the page
 * rectangle is worked out once, at the start.
 */
#include "ui/ShiftReport.h"

#include "controls/Colour.h"
#include "controls/Fonts.h"
#include "textconv/Exception.h"

#include <QFontMetricsF>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#include <algorithm>

namespace {

// Sizes in points: the painter is scaled so one unit is a point on any device.
constexpr int titleSize = 14;
constexpr int textSize = 9;
constexpr int tableSize = 8;
// The least height of a chart; beside the shifts' table a chart also needs twice this in width.
constexpr double smallestChart = 200;
constexpr double tallestChart = 300;
constexpr double gutter = 18;

class ReportPainter
{
public:
    ReportPainter(QPainter &painter, QPagedPaintDevice &device) : m_painter(painter), m_device(device)
    {
        // At 300 dpi the scale is 300 / 72, about 4.17 dots to a point. m_page has to be set
        // before startPage, which places the footer under its bottom edge.
        const double scale = device.logicalDpiX() / 72.0;
        m_painter.scale(scale, scale);
        m_page = QRectF(0, 0, device.width() / scale, device.height() / scale - footerHeight());
        startPage();
    }

    const QRectF &page() const { return m_page; }
    double y() const { return m_y; }
    void moveTo(double y) { m_y = y; }
    double spaceLeft() const { return m_page.bottom() - m_y; }

    void newPage()
    {
        m_device.newPage();
        startPage();
    }

    void title(const QString &text)
    {
        m_painter.setFont(windowFont(titleSize, true));
        line(text);
        m_y += lineHeight() * 0.3;
    }

    void textLine(const QString &text, bool bold = false)
    {
        m_painter.setFont(windowFont(textSize, bold));
        line(text);
    }

    void space()
    {
        m_painter.setFont(windowFont(textSize));
        m_y += lineHeight();
    }

    // With a flexible column the sum is the page's full width, or more if the other columns leave
    // it less than its minimum.
    double tableWidth(const ReportTable &table)
    {
        m_tableSize = fittingSize(table);
        double width = 0;
        for (const double column : columnWidths(table))
            width += column;
        return width;
    }

    double tableHeight(const ReportTable &table)
    {
        // rows.size() already counts the captions, and one more row allows for captions on two
        // lines: four rows take at most 1.8 + 3 = 4.8 row heights, and 5 are returned.
        m_tableSize = fittingSize(table);
        m_painter.setFont(windowFont(m_tableSize));
        // A caption of two lines at most.
        return rowHeight() * (table.rows.size() + 1);
    }

    // Row after row from the current line; a full page goes on on the next, header first.
    void table(const ReportTable &table)
    {
        m_tableSize = fittingSize(table);
        const QList<double> widths = columnWidths(table);
        m_painter.setFont(windowFont(m_tableSize));
        const double height = rowHeight();
        // Captions on two lines take 1.8 rows and the first row under them 1, so room for three
        // keeps the header from ending a page alone.
        if (spaceLeft() < height * 3)
            newPage();
        // drawRow raises only its own copy of the height for the header, so the value here stays
        // that of a plain row.
        drawRow(table, 0, widths, height);
        for (int row = 1; row < table.rows.size(); ++row) {
            if (spaceLeft() < height) {
                newPage();
                drawRow(table, 0, widths, height);
            }
            drawRow(table, row, widths, height);
        }
    }

    void chart(const RunChartContent &content, const QRectF &area)
    {
        m_painter.setFont(windowFont(tableSize));
        paintRunChart(m_painter, area, content);
    }

private:
    // Measures the painter's current font, so the font must be set before this or rowHeight is
    // asked.
    double lineHeight() const { return QFontMetricsF(m_painter.font()).height(); }
    double rowHeight() const { return lineHeight() * 1.4; }
    static double footerHeight() { return 2 * textSize; }

    // Both sides of a cell: the table's own font measures it.
    double cellPadding() const { return QFontMetricsF(windowFont(m_tableSize)).averageCharWidth() * 0.75; }

    // A table of many columns in a smaller type, so that it stays within the page's width
    // with a readable part of its flexible column.
    int fittingSize(const ReportTable &table)
    {
        constexpr int smallest = 5;
        // The loop runs on m_tableSize itself because naturalWidths and cellPadding measure with
        // it. Sizes 8, 7 and 6 are tested against the page's width, and 5 is taken untested. The
        // flexible column counts for at most 24 average characters, since drawRow shortens its
        // longer texts.
        for (m_tableSize = tableSize; m_tableSize > smallest; --m_tableSize) {
            const QList<double> widths = naturalWidths(table);
            double width = 0;
            for (int column = 0; column < widths.size(); ++column)
                width += column == table.flexibleColumn
                           ? std::min(widths[column], QFontMetricsF(windowFont(m_tableSize)).averageCharWidth() * 24)
                           : widths[column];
            if (width <= m_page.width())
                break;
        }
        return m_tableSize;
    }

    void line(const QString &text)
    {
        const double height = lineHeight();
        if (spaceLeft() < height)
            newPage();
        // Set after the possible page change, because startPage leaves the footer's grey pen in
        // the painter.
        m_painter.setPen(toQColor(Colour::Navy));
        m_painter.drawText(QRectF(m_page.left(), m_y, m_page.width(), height), Qt::AlignLeft | Qt::AlignVCenter,
                           text);
        m_y += height;
    }

    void startPage()
    {
        // The page number is drawn as the page opens, in the strip below m_page that spaceLeft
        // does not count.
        m_y = m_page.top();
        ++m_pageNumber;
        m_painter.setFont(windowFont(tableSize));
        m_painter.setPen(Qt::darkGray);
        m_painter.drawText(QRectF(m_page.left(), m_page.bottom(), m_page.width(), footerHeight()),
                           Qt::AlignRight | Qt::AlignBottom, QStringLiteral("Страница %1").arg(m_pageNumber));
    }

    QList<double> naturalWidths(const ReportTable &table) const
    {
        const QFontMetricsF plain(windowFont(m_tableSize));
        const QFontMetricsF bold(windowFont(m_tableSize, true));
        const double padding = 2 * cellPadding() + 1;
        // The first row sets the number of columns and the others are indexed up to it, so each
        // row needs at least that many cells. A table without rows gets no widths.
        const int columns = table.rows.isEmpty() ? 0 : int(table.rows.first().size());
        QList<double> widths(columns, 0);
        for (int row = 0; row < table.rows.size(); ++row) {
            for (int column = 0; column < columns; ++column) {
                // A caption may take two lines: its longest word sets its width.
                double width = 0;
                if (row == 0) {
                    for (const QString &word : table.rows[row][column].split(u' '))
                        width = std::max(width, bold.horizontalAdvance(word));
                } else {
                    width = plain.horizontalAdvance(table.rows[row][column]);
                }
                widths[column] = std::max(widths[column], width + padding);
            }
        }
        return widths;
    }

    QList<double> columnWidths(const ReportTable &table) const
    {
        QList<double> widths = naturalWidths(table);
        const int columns = int(widths.size());
        const QFontMetricsF plain(windowFont(m_tableSize));
        double others = 0;
        for (int column = 0; column < columns; ++column)
            others += column == table.flexibleColumn ? 0 : widths[column];
        // The flexible column takes what the others leave: on a page 774 wide with the others at
        // 600 it gets 174, but not less than eight average characters. An index outside the
        // columns means there is none, and the table keeps its natural width.
        if (table.flexibleColumn >= 0 && table.flexibleColumn < columns)
            widths[table.flexibleColumn] = std::max(m_page.width() - others, plain.averageCharWidth() * 8);
        return widths;
    }

    // The captions' row: two lines where a caption is wider than its column.
    double headerHeight(const ReportTable &table, const QList<double> &widths, double height) const
    {
        const QFontMetricsF bold(windowFont(m_tableSize, true));
        const double padding = 2 * cellPadding() + 1;
        for (int column = 0; column < widths.size(); ++column) {
            // A caption of one word can set its column's width exactly, say 40 + 7 = 47. The half
            // point of tolerance keeps rounding from turning that into a two-line header.
            if (bold.horizontalAdvance(table.rows[0][column]) + padding > widths[column] + 0.5)
                return height * 1.8;
        }
        return height;
    }

    void drawRow(const ReportTable &table, int row, const QList<double> &widths, double height)
    {
        const bool header = row == 0;
        if (header)
            height = headerHeight(table, widths, height);
        m_painter.setFont(windowFont(m_tableSize, header));
        double width = 0;
        for (const double column : widths)
            width += column;
        const QRectF band(m_page.left(), m_y, width, height);
        if (header)
            m_painter.fillRect(band, toQColor(Colour::ButtonFace));
        else if (row % 2 == 0)
            m_painter.fillRect(band, toQColor(Colour::InfoBackground));
        // Width 0 makes a cosmetic pen, one device pixel thick whatever the painter's scale.
        m_painter.setPen(QPen(Qt::lightGray, 0));
        m_painter.drawLine(band.bottomLeft(), band.bottomRight());
        // greyRows counts the caption row as row 0. It may be shorter than the table, as may
        // rightAligned: rows past its end are not grey, and columns past the other's end are
        // left-aligned.
        const bool grey = row < table.greyRows.size() && table.greyRows[row];
        m_painter.setPen(grey ? QColor(Qt::darkGray) : toQColor(Colour::Navy));
        const QFontMetricsF metrics(m_painter.font());
        const double padding = cellPadding();
        double x = m_page.left();
        for (int column = 0; column < widths.size(); ++column) {
            const QRectF cell(x + padding, m_y, widths[column] - 2 * padding, height);
            const bool right = !header && column < table.rightAligned.size() && table.rightAligned[column];
            if (header) {
                m_painter.drawText(cell, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, table.rows[row][column]);
            } else {
                // A fixed column is at least its widest text plus padding and one point, and one
                // more point is allowed here, so rounding brings in no ellipsis. A text is cut
                // where the flexible column is narrower than it.
                const QString text = metrics.elidedText(table.rows[row][column], Qt::ElideRight, cell.width() + 1);
                m_painter.drawText(cell, Qt::AlignVCenter | (right ? Qt::AlignRight : Qt::AlignLeft), text);
            }
            x += widths[column];
        }
        m_y += height;
        m_painter.setFont(windowFont(m_tableSize));
    }

    QPainter &m_painter;
    QPagedPaintDevice &m_device;
    QRectF m_page; // above the footer
    double m_y = 0;
    int m_pageNumber = 0;
    int m_tableSize = tableSize;
};

// The shifts' totals with the chart beside them, as the window has them, where both fit
// on one page; else one after the other.
void paintShiftsAndChart(ReportPainter &page, const ShiftReport &report)
{
    const QString caption = QStringLiteral("По сменам");
    // An empty title stands for no chart at all.
    const bool withChart = !report.chart.title.isEmpty();
    const double shiftsWidth = page.tableWidth(report.shifts);
    // The 18 points added are for the caption line above the table.
    const double shiftsHeight = page.tableHeight(report.shifts) + 2 * textSize;
    const double bandHeight = std::max(shiftsHeight, withChart ? smallestChart : 0.0);
    // On a page 774 points wide the shifts may take up to 774 - 18 - 400 = 356, which leaves the
    // chart its 400.
    const bool sideBySide = withChart && bandHeight <= page.page().height()
                         && shiftsWidth + gutter + 2 * smallestChart <= page.page().width();
    if (!sideBySide) {
        page.textLine(caption, true);
        page.table(report.shifts);
        if (withChart) {
            page.space();
            if (page.spaceLeft() < smallestChart)
                page.newPage();
            // After the check above this lies between 200 and 300 points.
            const double height = std::min(tallestChart, page.spaceLeft());
            page.chart(report.chart, QRectF(page.page().left(), page.y(), page.page().width(), height));
        }
        return;
    }
    if (page.spaceLeft() < bandHeight)
        page.newPage();
    const double top = page.y();
    page.textLine(caption, true);
    page.table(report.shifts);
    // The chart may grow past the band, but not past the page: with a band of 200 and 250 points
    // left no page is turned, and the chart gets min(300, 250) = 250.
    const double chartHeight = std::min(std::max(bandHeight, tallestChart), page.page().bottom() - top);
    const double left = page.page().left() + shiftsWidth + gutter;
    page.chart(report.chart, QRectF(left, top, page.page().right() - left, chartHeight));
    // Painting the chart does not move the current line, so it is set below the taller of the two.
    page.moveTo(std::max(page.y(), top + chartHeight));
}

} // namespace

// The margins leave 273 by 186 mm, about 774 by 527 points, of which ReportPainter sets the last
// 18 aside for the footer.
QPageLayout shiftReportPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
}

// Returns false when painting cannot begin or end on the device; the callers turn that into an
// exception with their own wording.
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
    // The first row holds the captions, so a single row means there are no reasons to list.
    if (report.stopReasons.rows.size() > 1) {
        page.space();
        page.textLine(QStringLiteral("Простои по причинам"), true);
        page.table(report.stopReasons);
    }
    return painter.end();
}

void writeShiftReportPdf(const QString &path, const ShiftReport &report)
{
    // QSaveFile writes to a temporary file and replaces the one at the path only on commit, so a
    // failed report leaves an earlier file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Отчет не записан: файл %1 не открывается (%2)").arg(path, file.errorString()));
    {
        // The inner block ends the writer's life before the commit, while the file it writes to is
        // still open.
        QPdfWriter writer(&file);
        writer.setPageLayout(shiftReportPageLayout());
        writer.setResolution(300);
        writer.setTitle(report.title);
        writer.setCreator(QStringLiteral("dravo"));
        if (!paintShiftReport(writer, report)) {
            file.cancelWriting();
            throw Exception(QStringLiteral("Отчет не записан: файл PDF %1 не составить").arg(path));
        }
    }
    if (!file.commit())
        throw Exception(QStringLiteral("Отчет не записан в %1 (%2)").arg(path, file.errorString()));
}

// Sets no page layout: the pages follow whatever the printer already carries.
void printShiftReport(QPrinter &printer, const ShiftReport &report)
{
    if (!paintShiftReport(printer, report))
        throw Exception(QStringLiteral("Отчет не напечатан: принтер %1 не принимает страницы").arg(printer.printerName()));
}
