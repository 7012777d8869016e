/*
 * Lays a report out from top to bottom over as many pages as it takes: text and table rows move
 * the position m_y down, and a new page begins when too little space is left. The painter is
 * scaled so that one unit is 1/72 inch at any device resolution. A table is measured before it is
 * drawn: fittingSize() picks the type size and leaves it in m_tableSize, which the width, padding
 * and row methods read, so it must run before them. The painter's font changes from step to step,
 * so a method sets the one it needs before measuring or drawing.
 */
#include "reports/ReportPainter.h"

#include "controls/Colour.h"
#include "controls/Fonts.h"
#include "reports/RunChart.h"
#include "textconv/LineBreaks.h"
#include "textconv/Wording.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace dravo {

namespace {

// A flag list may be shorter than the table, or empty: a row or column past its end counts as not
// flagged.
bool flagOf(const QList<bool> &flags, int row)
{
    return row < flags.size() && flags[row];
}

// A figure column (right aligned) is never shortened; a text column may be.
bool isFigure(const ReportTable &table, int column)
{
    return flagOf(table.rightAligned, column);
}

// The cap that, put on every column above it (but none below its least), brings the
// columns' widths down to `available`: the widest texts give way first.
double widthCap(const QList<double> &widths, const QList<double> &least, double available)
{
    // Widths 200, 100 and 50 with a least of 30 each and 250 available give a cap of 100, as 100 +
    // 100 + 50 just fits. The list must not be empty, since its maximum is taken below.
    const auto total = [&](double cap) {
        double sum = 0;
        for (int i = 0; i < widths.size(); ++i)
            sum += std::max(least[i], std::min(widths[i], cap));
        return sum;
    };
    double low = 0;
    double high = *std::max_element(widths.cbegin(), widths.cend());
    // The total never falls as the cap grows, so halving the interval finds the limit; 40 halvings
    // leave an error far below anything visible. The lower end is returned because it is the side
    // that fits. If even the least widths do not fit it stays 0, and columnWidths() does not use
    // the cap then.
    for (int step = 0; step < 40; ++step) {
        const double middle = (low + high) / 2;
        (total(middle) <= available ? low : high) = middle;
    }
    return low;
}

} // namespace

ReportPainter::ReportPainter(QPainter &painter, QPagedPaintDevice &device) : m_painter(painter), m_device(device)
{
    // At 300 dots per inch the scale is about 4.17, so a page 2480 dots wide measures about 595
    // units. The footer's band is taken off the height, which keeps the content clear of the page
    // number.
    const double scale = device.logicalDpiX() / 72.0;
    m_painter.scale(scale, scale);
    m_page = QRectF(0, 0, device.width() / scale, device.height() / scale - footerHeight());
    // The device already stands on its first page, so only the footer and the position are set up
    // here, without newPage().
    startPage();
}

void ReportPainter::newPage()
{
    m_device.newPage();
    startPage();
}

void ReportPainter::title(const QString &text)
{
    m_painter.setFont(windowFont(titleSize, true));
    line(text);
    m_y += lineHeight() * 0.3;
}

void ReportPainter::textLine(const QString &text, bool bold)
{
    m_painter.setFont(windowFont(textSize, bold));
    line(text);
}

void ReportPainter::space()
{
    m_painter.setFont(windowFont(textSize));
    // May run past the bottom without starting a page; the next line or table checks the space
    // itself, so a gap at the end of a report adds no empty page.
    m_y += lineHeight();
}

double ReportPainter::tableWidth(const ReportTable &table)
{
    // With a flexible column the result is at least the page width, because that column takes up
    // what the others leave.
    m_tableSize = fittingSize(table);
    double width = 0;
    for (const double column : columnWidths(table))
        width += column;
    return width;
}

double ReportPainter::tableHeight(const ReportTable &table)
{
    // The caption row counts as two rows though headerHeight() gives it 1.8 at most: ten rows with
    // the caption reserve 11 row heights and need up to 10.8. Page breaks and repeated captions
    // are not counted.
    m_tableSize = fittingSize(table);
    m_painter.setFont(windowFont(m_tableSize));
    // A caption of two lines at most.
    return rowHeight() * (table.rows.size() + 1);
}

void ReportPainter::table(const ReportTable &table)
{
    m_tableSize = fittingSize(table);
    const QList<double> widths = columnWidths(table);
    m_painter.setFont(windowFont(m_tableSize));
    const double height = rowHeight();
    // Three row heights hold the tallest caption row (1.8) and one row of data, so a caption is
    // not left alone at the foot of a page.
    if (spaceLeft() < height * 3)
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

void ReportPainter::chart(const RunChartContent &content, const QRectF &area)
{
    // The chart is drawn in the caller's area and m_y stays where it was; no page is started for
    // it.
    m_painter.setFont(windowFont(tableSize));
    paintRunChart(m_painter, area, content);
}

double ReportPainter::lineHeight() const
{
    return QFontMetricsF(m_painter.font()).height();
}

// Both sides of a cell: the table's own font measures it.
double ReportPainter::cellPadding() const
{
    return QFontMetricsF(windowFont(m_tableSize)).averageCharWidth() * 0.75;
}

int ReportPainter::fittingSize(const ReportTable &table)
{
    constexpr int smallest = 5;
    // The member itself is the loop variable because naturalWidths() and cellPadding() measure
    // with it. The smallest size is accepted without a test; columnWidths() then shortens the
    // texts to make them fit.
    for (m_tableSize = tableSize; m_tableSize > smallest; --m_tableSize) {
        const QList<double> widths = naturalWidths(table);
        // A text longer than this is shortened rather than the type made smaller for it.
        const double textMost = QFontMetricsF(windowFont(m_tableSize)).averageCharWidth() * 24;
        double width = 0;
        for (int column = 0; column < widths.size(); ++column)
            width += isFigure(table, column) ? widths[column] : std::min(widths[column], textMost);
        if (width <= m_page.width())
            break;
    }
    return m_tableSize;
}

void ReportPainter::line(const QString &text)
{
    const double height = lineHeight();
    if (spaceLeft() < height)
        newPage();
    m_painter.setPen(toQColor(Colour::Navy));
    // Text is not wrapped: line breaks are taken out and what exceeds the page width ends in an
    // ellipsis.
    const QString shown = QFontMetricsF(m_painter.font()).elidedText(withoutLineBreaks(text), Qt::ElideRight, m_page.width());
    m_painter.drawText(QRectF(m_page.left(), m_y, m_page.width(), height), Qt::AlignLeft | Qt::AlignVCenter, shown);
    m_y += height;
}

void ReportPainter::startPage()
{
    m_y = m_page.top();
    ++m_pageNumber;
    m_painter.setFont(windowFont(tableSize));
    // The footer leaves its own font and a grey pen behind, so whatever is drawn next must choose
    // its own.
    m_painter.setPen(Qt::darkGray);
    m_painter.drawText(QRectF(m_page.left(), m_page.bottom(), m_page.width(), footerHeight()),
                       Qt::AlignRight | Qt::AlignBottom, wording("ReportPainter", "Страница %1").arg(m_pageNumber));
}

QList<double> ReportPainter::naturalWidths(const ReportTable &table) const
{
    const QFontMetricsF plain(windowFont(m_tableSize));
    const QFontMetricsF bold(windowFont(m_tableSize, true));
    const double padding = 2 * cellPadding() + 1;
    // The caption row decides the number of columns; each later row needs at least as many cells,
    // as they are read by index.
    const int columns = table.rows.isEmpty() ? 0 : int(table.rows.first().size());
    QList<double> widths(columns, 0);
    for (int row = 0; row < table.rows.size(); ++row) {
        const QFontMetricsF &metrics = row == 0 || flagOf(table.boldRows, row) ? bold : plain;
        for (int column = 0; column < columns; ++column) {
            // A caption may take two lines: its longest word sets its width.
            double width = 0;
            if (row == 0) {
                for (const QString &word : table.rows[row][column].split(u' '))
                    width = std::max(width, metrics.horizontalAdvance(word));
            } else {
                width = metrics.horizontalAdvance(withoutLineBreaks(table.rows[row][column]));
            }
            widths[column] = std::max(widths[column], width + padding);
        }
    }
    return widths;
}

double ReportPainter::headerHeight(const ReportTable &table, const QList<double> &widths, double height) const
{
    const QFontMetricsF bold(windowFont(m_tableSize, true));
    const double padding = 2 * cellPadding() + 1;
    for (int column = 0; column < widths.size(); ++column) {
        // Half a unit of tolerance keeps rounding from giving a second line to a caption that just
        // fits. One caption that is too wide makes the whole row taller.
        if (bold.horizontalAdvance(table.rows[0][column]) + padding > widths[column] + 0.5)
            return height * 1.8;
    }
    return height;
}

// Every column on the page: figures as wide as their widest, texts as wide as theirs while
// the page has room; else the widest texts are shortened, each no narrower than its
// caption's longest word, and where even that is too wide, the texts share what the
// figures leave. The flexible column takes what is left over.
QList<double> ReportPainter::columnWidths(const ReportTable &table) const
{
    QList<double> widths = naturalWidths(table);
    const int columns = int(widths.size());
    const QFontMetricsF plain(windowFont(m_tableSize));
    const QFontMetricsF bold(windowFont(m_tableSize, true));
    const double padding = 2 * cellPadding() + 1;
    // An index outside the columns, such as -1, means no flexible column. A flexible one has its
    // least width of eight average characters set aside with the figures before the texts share
    // the rest.
    const bool flexible = table.flexibleColumn >= 0 && table.flexibleColumn < columns;
    const double flexibleLeast = plain.averageCharWidth() * 8;
    QList<double> texts;
    QList<double> least;
    QList<int> textColumns;
    double figures = flexible ? flexibleLeast : 0;
    for (int column = 0; column < columns; ++column) {
        if (column == table.flexibleColumn)
            continue;
        if (isFigure(table, column)) {
            figures += widths[column];
            continue;
        }
        double caption = 0;
        for (const QString &word : table.rows.first()[column].split(u' '))
            caption = std::max(caption, bold.horizontalAdvance(word) + padding);
        textColumns << column;
        texts << widths[column];
        least << std::min(widths[column], caption);
    }
    // On a page 500 wide with figures taking 200, texts of 250 and 100 have 300 to share: the cap
    // becomes 200 and only the wider one is shortened. The value is negative when the figures
    // alone exceed the page, hence the floor of 0 below.
    const double available = m_page.width() - figures;
    double textWidth = 0;
    for (const double width : texts)
        textWidth += width;
    if (textWidth > available && !texts.isEmpty()) {
        double leastWidth = 0;
        for (const double width : least)
            leastWidth += width;
        const double cap = widthCap(texts, least, available);
        for (int i = 0; i < textColumns.size(); ++i) {
            widths[textColumns[i]] = leastWidth <= available ? std::max(least[i], std::min(texts[i], cap))
                                                              : std::max(0.0, available) / textColumns.size();
        }
    }
    if (flexible) {
        double others = 0;
        for (int column = 0; column < columns; ++column)
            others += column == table.flexibleColumn ? 0 : widths[column];
        // With 420 of 500 units taken the column gets 80. Its least width holds even when the
        // others fill the page, so the table may then be wider than the page.
        widths[table.flexibleColumn] = std::max(m_page.width() - others, flexibleLeast);
    }
    return widths;
}

void ReportPainter::drawRow(const ReportTable &table, int row, const QList<double> &widths, double height)
{
    const bool header = row == 0;
    // The caption row's height is worked out again each time it is repeated, and m_y advances by
    // this height, not by the one passed in.
    if (header)
        height = headerHeight(table, widths, height);
    m_painter.setFont(windowFont(m_tableSize, header || flagOf(table.boldRows, row)));
    double width = 0;
    for (const double column : widths)
        width += column;
    const QRectF band(m_page.left(), m_y, width, height);
    if (header)
        m_painter.fillRect(band, toQColor(Colour::ButtonFace));
    else if (row % 2 == 0)
        m_painter.fillRect(band, toQColor(Colour::InfoBackground));
    // A pen of width 0 is one device dot wide whatever the painter's scale.
    m_painter.setPen(QPen(Qt::lightGray, 0));
    m_painter.drawLine(band.bottomLeft(), band.bottomRight());
    m_painter.setPen(flagOf(table.greyRows, row) ? QColor(Qt::darkGray) : toQColor(Colour::Navy));
    const QFontMetricsF metrics(m_painter.font());
    const double padding = cellPadding();
    double x = m_page.left();
    for (int column = 0; column < widths.size(); ++column) {
        const QRectF cell(x + padding, m_y, widths[column] - 2 * padding, height);
        const bool right = !header && column < table.rightAligned.size() && table.rightAligned[column];
        if (header) {
            m_painter.drawText(cell, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, table.rows[row][column]);
        } else {
            // The extra unit absorbs rounding, so a text whose column was measured to fit it is
            // not shortened.
            const QString text = metrics.elidedText(withoutLineBreaks(table.rows[row][column]), Qt::ElideRight, cell.width() + 1);
            m_painter.drawText(cell, Qt::AlignVCenter | (right ? Qt::AlignRight : Qt::AlignLeft), text);
        }
        x += widths[column];
    }
    m_y += height;
    m_painter.setFont(windowFont(m_tableSize));
}

} // namespace dravo
