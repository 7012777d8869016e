#include "dispatch/LabelFitting.h"

#include "controls/Fonts.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace dravo {

namespace {

// Below this, in points, a label's text cannot be read at arm's length.
constexpr int smallestLabelText = 5;
// About 3 mm: office printers leave the paper's edge blank, and a cut is not exact.
constexpr double leastLabelPadding = 8.5;
// Glyphs drawn at a printer's resolution come out a little wider than measured on screen.
constexpr double widthReserve = 0.95;

// The size of the largest font of the face whose line fits the height.
int sizeForHeight(double height, bool bold)
{
    const QFontMetricsF reference(windowFont(100, bold));
    int size = std::max(smallestLabelText, int(std::floor(height * 100 / reference.height())));
    while (size > smallestLabelText && QFontMetricsF(windowFont(size, bold)).height() > height)
        --size;
    return size;
}

// At most the size given, smaller until the text fits the width, then shortened if the
// smallest is still too wide.
LabelLine fitLine(const QString &text, bool bold, const QRectF &band, int largest)
{
    const double width = band.width() * widthReserve;
    int size = largest;
    double advance = QFontMetricsF(windowFont(size, bold)).horizontalAdvance(text);
    if (advance > width) {
        size = std::max(smallestLabelText, int(std::floor(size * width / advance)));
        advance = QFontMetricsF(windowFont(size, bold)).horizontalAdvance(text);
    }
    while (advance > width && size > smallestLabelText)
        advance = QFontMetricsF(windowFont(--size, bold)).horizontalAdvance(text);
    const QFont font = windowFont(size, bold);
    const QString shown = advance > width ? QFontMetricsF(font).elidedText(text, Qt::ElideRight, width) : text;
    return {shown, font, band};
}

// The text split at the space nearest its middle; empty when it has no space.
QStringList halvesOf(const QString &text)
{
    qsizetype best = -1;
    for (qsizetype i = text.indexOf(u' '); i >= 0; i = text.indexOf(u' ', i + 1)) {
        if (best < 0 || std::abs(text.size() - 2 * i) < std::abs(text.size() - 2 * best))
            best = i;
    }
    if (best < 0)
        return {};
    return {text.left(best), text.mid(best + 1)};
}

QList<LabelLine> fitText(const LabelText &text, const QRectF &band)
{
    const LabelLine whole = fitLine(text.text, text.bold, band, sizeForHeight(band.height(), text.bold));
    const QStringList halves = text.mayBreak ? halvesOf(text.text) : QStringList();
    if (halves.isEmpty())
        return {whole};
    const QRectF top(band.left(), band.top(), band.width(), band.height() / 2);
    const QRectF bottom = top.translated(0, top.height());
    const int largest = sizeForHeight(top.height(), text.bold);
    // Both halves at one size, the smaller of the two.
    const int size = std::min(fitLine(halves[0], text.bold, top, largest).font.pixelSize(),
                              fitLine(halves[1], text.bold, bottom, largest).font.pixelSize());
    const bool wholeShortened = whole.text != text.text;
    if (size <= whole.font.pixelSize() && !wholeShortened)
        return {whole};
    return {fitLine(halves[0], text.bold, top, size), fitLine(halves[1], text.bold, bottom, size)};
}

} // namespace

QList<LabelLine> fitLabelLines(const QList<LabelText> &texts, const QRectF &cell)
{
    const double padding = std::max(leastLabelPadding, std::min(cell.width(), cell.height()) * 0.06);
    const QRectF inner = cell.adjusted(padding, padding, -padding, -padding);
    double shares = 0;
    for (const LabelText &text : texts)
        shares += text.share;
    QList<LabelLine> lines;
    double top = inner.top();
    for (const LabelText &text : texts) {
        const double height = inner.height() * text.share / shares;
        lines << fitText(text, QRectF(inner.left(), top, inner.width(), height));
        top += height;
    }
    return lines;
}

void paintLabelLines(QPainter &painter, const QList<LabelLine> &lines)
{
    for (const LabelLine &line : lines) {
        painter.setFont(line.font);
        painter.drawText(line.rect, Qt::AlignCenter | Qt::TextSingleLine, line.text);
    }
}

} // namespace dravo
