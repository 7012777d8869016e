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
constexpr double smallestChart = 200;
constexpr double tallestChart = 300;
constexpr double gutter = 18;

class ReportPainter
{
public:
    ReportPainter(QPainter &painter, QPagedPaintDevice &device) : m_painter(painter), m_device(device)
    {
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

    double tableWidth(const ReportTable &table)
    {
        double width = 0;
        for (const double column : columnWidths(table))
            width += column;
        return width;
    }

    double tableHeight(const ReportTable &table)
    {
        m_painter.setFont(windowFont(tableSize));
        return rowHeight() * table.rows.size();
    }

    // Row after row from the current line; a full page goes on on the next, header first.
    void table(const ReportTable &table)
    {
        const QList<double> widths = columnWidths(table);
        m_painter.setFont(windowFont(tableSize));
        const double height = rowHeight();
        if (spaceLeft() < height * 2)
            newPage();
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
    double lineHeight() const { return QFontMetricsF(m_painter.font()).height(); }
    double rowHeight() const { return lineHeight() * 1.4; }
    static double footerHeight() { return 2 * textSize; }

    // Both sides of a cell: the table's own font measures it.
    double cellPadding() const { return QFontMetricsF(windowFont(tableSize)).averageCharWidth() * 0.75; }

    void line(const QString &text)
    {
        const double height = lineHeight();
        if (spaceLeft() < height)
            newPage();
        m_painter.setPen(toQColor(Colour::Navy));
        m_painter.drawText(QRectF(m_page.left(), m_y, m_page.width(), height), Qt::AlignLeft | Qt::AlignVCenter,
                           text);
        m_y += height;
    }

    void startPage()
    {
        m_y = m_page.top();
        ++m_pageNumber;
        m_painter.setFont(windowFont(tableSize));
        m_painter.setPen(Qt::darkGray);
        m_painter.drawText(QRectF(m_page.left(), m_page.bottom(), m_page.width(), footerHeight()),
                           Qt::AlignRight | Qt::AlignBottom, QStringLiteral("Страница %1").arg(m_pageNumber));
    }

    QList<double> columnWidths(const ReportTable &table) const
    {
        const QFontMetricsF plain(windowFont(tableSize));
        const QFontMetricsF bold(windowFont(tableSize, true));
        const double padding = 2 * cellPadding() + 1;
        const int columns = table.rows.isEmpty() ? 0 : int(table.rows.first().size());
        QList<double> widths(columns, 0);
        for (int row = 0; row < table.rows.size(); ++row) {
            const QFontMetricsF &metrics = row == 0 ? bold : plain;
            for (int column = 0; column < columns; ++column)
                widths[column] = std::max(widths[column], metrics.horizontalAdvance(table.rows[row][column]) + padding);
        }
        double others = 0;
        for (int column = 0; column < columns; ++column)
            others += column == table.flexibleColumn ? 0 : widths[column];
        if (table.flexibleColumn >= 0 && table.flexibleColumn < columns)
            widths[table.flexibleColumn] = std::max(m_page.width() - others, plain.averageCharWidth() * 8);
        return widths;
    }

    void drawRow(const ReportTable &table, int row, const QList<double> &widths, double height)
    {
        const bool header = row == 0;
        m_painter.setFont(windowFont(tableSize, header));
        double width = 0;
        for (const double column : widths)
            width += column;
        const QRectF band(m_page.left(), m_y, width, height);
        if (header)
            m_painter.fillRect(band, toQColor(Colour::ButtonFace));
        else if (row % 2 == 0)
            m_painter.fillRect(band, toQColor(Colour::InfoBackground));
        m_painter.setPen(QPen(Qt::lightGray, 0));
        m_painter.drawLine(band.bottomLeft(), band.bottomRight());
        const bool grey = row < table.greyRows.size() && table.greyRows[row];
        m_painter.setPen(grey ? QColor(Qt::darkGray) : toQColor(Colour::Navy));
        const QFontMetricsF metrics(m_painter.font());
        const double padding = cellPadding();
        double x = m_page.left();
        for (int column = 0; column < widths.size(); ++column) {
            const QRectF cell(x + padding, m_y, widths[column] - 2 * padding, height);
            const QString text = metrics.elidedText(table.rows[row][column], Qt::ElideRight, cell.width() + 1);
            const bool right = !header && column < table.rightAligned.size() && table.rightAligned[column];
            m_painter.drawText(cell, Qt::AlignVCenter | (right ? Qt::AlignRight : Qt::AlignLeft), text);
            x += widths[column];
        }
        m_y += height;
        m_painter.setFont(windowFont(tableSize));
    }

    QPainter &m_painter;
    QPagedPaintDevice &m_device;
    QRectF m_page; // above the footer
    double m_y = 0;
    int m_pageNumber = 0;
};

// The shifts' totals with the chart beside them, as the window has them, where both fit
// on one page; else one after the other.
void paintShiftsAndChart(ReportPainter &page, const ShiftReport &report)
{
    const QString caption = QStringLiteral("По сменам");
    const bool withChart = !report.chart.title.isEmpty();
    const double shiftsWidth = page.tableWidth(report.shifts);
    const double shiftsHeight = page.tableHeight(report.shifts) + 2 * textSize;
    const double bandHeight = std::max(shiftsHeight, withChart ? smallestChart : 0.0);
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
        }
        return;
    }
    if (page.spaceLeft() < bandHeight)
        page.newPage();
    const double top = page.y();
    page.textLine(caption, true);
    page.table(report.shifts);
    const double chartHeight = std::min(std::max(bandHeight, tallestChart), page.page().bottom() - top);
    const double left = page.page().left() + shiftsWidth + gutter;
    page.chart(report.chart, QRectF(left, top, page.page().right() - left, chartHeight));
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
    page.space();
    paintShiftsAndChart(page, report);
    return painter.end();
}

void writeShiftReportPdf(const QString &path, const ShiftReport &report)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Отчет не записан: файл %1 не открывается (%2)").arg(path, file.errorString()));
    {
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

void printShiftReport(QPrinter &printer, const ShiftReport &report)
{
    if (!paintShiftReport(printer, report))
        throw Exception(QStringLiteral("Отчет не напечатан: принтер %1 не принимает страницы").arg(printer.printerName()));
}
