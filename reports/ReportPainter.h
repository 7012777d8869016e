#pragma once

#include <QList>
#include <QRectF>
#include <QStringList>

class QPagedPaintDevice;
class QPainter;

namespace dravo {

struct RunChartContent;

// A table of a printed page: the header row first; a long table runs on over pages, its
// header repeated on each.
struct ReportTable
{
    QList<QStringList> rows;
    QList<bool> rightAligned;  // per column: figures, never shortened; texts are, to stay on the page
    QList<bool> greyRows;      // per row: set apart in grey (a job's sessions under it)
    QList<bool> boldRows;      // per row: totals
    int flexibleColumn = -1;   // takes the width the others leave, its texts shortened to fit
};

// Lays out the program's printed documents line by line down the device's pages: a title,
// lines of text, tables, a chart; each page numbered at its foot. The painter is scaled so
// one unit is a point on any device.
class ReportPainter
{
public:
    // Sizes in points.
    static constexpr int titleSize = 14;
    static constexpr int textSize = 9;
    static constexpr int tableSize = 8;

    ReportPainter(QPainter &painter, QPagedPaintDevice &device);

    const QRectF &page() const { return m_page; }
    double y() const { return m_y; }
    void moveTo(double y) { m_y = y; }
    double spaceLeft() const { return m_page.bottom() - m_y; }

    void newPage();
    void title(const QString &text);
    void textLine(const QString &text, bool bold = false);
    void space();
    double tableWidth(const ReportTable &table);
    double tableHeight(const ReportTable &table);
    // Row after row from the current line; a full page goes on on the next, header first.
    void table(const ReportTable &table);
    void chart(const RunChartContent &content, const QRectF &area);

private:
    double lineHeight() const;
    double rowHeight() const { return lineHeight() * 1.4; }
    static double footerHeight() { return 2 * textSize; }
    double cellPadding() const;
    // A table of many columns in a smaller type, so that it stays within the page's width
    // with a readable part of its flexible column.
    int fittingSize(const ReportTable &table);
    QList<double> naturalWidths(const ReportTable &table) const;
    // The captions' row: two lines where a caption is wider than its column.
    double headerHeight(const ReportTable &table, const QList<double> &widths, double height) const;
    void line(const QString &text);
    void startPage();
    QList<double> columnWidths(const ReportTable &table) const;
    void drawRow(const ReportTable &table, int row, const QList<double> &widths, double height);

    QPainter &m_painter;
    QPagedPaintDevice &m_device;
    QRectF m_page; // above the footer
    double m_y = 0;
    int m_pageNumber = 0;
    int m_tableSize = tableSize;
};

} // namespace dravo
