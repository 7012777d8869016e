/*
 * Turns the counter's timed samples into a chart with two figure scales over one time scale.
 * paintRunChart has chartAxesOf choose the scales first, because the widths of their mark texts
 * decide how much room is left for the plot; Plot then maps times and figures to painter
 * coordinates for the drawing helpers. speedSteps feeds both the speed scale and the speed line,
 * so the line stays within its axis. Samples are taken to be in time order, as the time axis runs
 * from the first to the last.
 */
#include "reports/RunChart.h"

#include "controls/Colour.h"
#include "textconv/FigureText.h"
#include "textconv/Wording.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace dravo {

namespace {

constexpr double msPerHour = 3600.0 * 1000.0;
constexpr qint64 msPerMinute = 60 * 1000;

// A step of 1, 2 or 5 times a power of ten that cuts `span` into at most `parts` parts.
double niceStep(double span, int parts)
{
    // For a span of 1234 in 5 parts, rough is 246.8 and power 100; 100 and 200 are too small, so
    // the step is 500.
    const double rough = span / parts;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * power >= rough)
            return factor * power;
    }
    return 10 * power;
}

// From zero to the highest value, marked every nice step.
ChartAxis figureAxis(QString caption, double highest)
{
    ChartAxis axis;
    axis.caption = std::move(caption);
    // The floor of 10 keeps the step at 2 or more, so the marks are whole numbers and rounding
    // their texts loses nothing.
    const double step = niceStep(std::max(highest, 10.0), 5);
    // A highest value of 1234 with step 500 gives 1500. With nothing counted the rounded value is
    // 0 and the step itself becomes the top, so that Plot::y has a range to divide by.
    axis.high = std::max(step, std::ceil(highest / step) * step);
    // Half a step of slack keeps the top mark if repeated addition overshoots it slightly.
    for (double value = 0; value <= axis.high + step / 2; value += step)
        axis.marks << AxisMark{value, QString::number(qint64(std::llround(value)))};
    return axis;
}

// Marks at whole hours, or at whole minutes for a short run, of the points' own clock.
ChartAxis timeAxis(const QList<CountSample> &samples)
{
    ChartAxis axis;
    axis.caption = wording("RunChart", "Время, ч:мин");
    if (samples.isEmpty())
        return axis;
    qint64 first = samples.first().at.toMSecsSinceEpoch();
    qint64 last = samples.last().at.toMSecsSinceEpoch();
    if (last - first < msPerMinute) {
        // One point, or a moment's worth: five minutes either side keep it readable.
        first -= 5 * msPerMinute;
        last += 5 * msPerMinute;
    }
    axis.low = double(first);
    axis.high = double(last);
    // The first point's offset from UTC serves the whole axis, so the marks stay evenly spaced
    // even if later points carry another offset.
    const int offsetMs = samples.first().at.offsetFromUtc() * 1000;
    static const int stepsInMinutes[] = {1, 2, 5, 10, 15, 30, 60, 120, 180, 360, 720, 1440};
    qint64 step = 1440 * msPerMinute;
    for (const int minutes : stepsInMinutes) {
        // Integer division lets through spans just short of nine steps: a run of 95 minutes gives
        // 9 at ten minutes, which is too many, and 6 at fifteen, which is taken. From nine days on
        // none fits and the daily step stays.
        if ((last - first) / (minutes * msPerMinute) <= 8) {
            step = minutes * msPerMinute;
            break;
        }
    }
    const qint64 localFirst = first + offsetMs;
    // Rounds up in local time, so that marks fall on round figures of the local clock, then takes
    // the offset off again for the axis. With a step of 15 minutes, a start at 08:07 has its first
    // mark at 08:15.
    for (qint64 local = (localFirst + step - 1) / step * step; local - offsetMs <= last; local += step) {
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(local - offsetMs, Qt::OffsetFromUTC, offsetMs / 1000);
        axis.marks << AxisMark{double(local - offsetMs), minuteText(at.time())};
    }
    return axis;
}

// Maps axis values to painter coordinates. It keeps only a reference to the axes, which must
// outlive it, and an axis needs its high above its low, as the scaling divides by their
// difference.
struct Plot
{
    QRectF area;
    const RunChartAxes &axes;

    double x(double ms) const
    {
        return area.left() + (ms - axes.time.low) / (axes.time.high - axes.time.low) * area.width();
    }
    double y(const ChartAxis &axis, double value) const
    {
        // Painter coordinates grow downwards, so a higher figure is taken off the bottom edge.
        return area.bottom() - (value - axis.low) / (axis.high - axis.low) * area.height();
    }
};

double widestMark(const QFontMetricsF &metrics, const ChartAxis &axis)
{
    double widest = 0;
    for (const AxisMark &mark : axis.marks)
        widest = std::max(widest, metrics.horizontalAdvance(mark.text));
    return widest;
}

// Ticks and texts stand outside the plot, in the margin paintRunChart measured with widestMark,
// and take the pen the caller has set.
void drawFigureMarks(QPainter &painter, const Plot &plot, const ChartAxis &axis, bool left)
{
    const QFontMetricsF metrics(painter.font());
    const double gap = metrics.averageCharWidth();
    for (const AxisMark &mark : axis.marks) {
        const double y = plot.y(axis, mark.value);
        const double edge = left ? plot.area.left() : plot.area.right();
        painter.drawLine(QPointF(edge, y), QPointF(edge + (left ? -gap / 2 : gap / 2), y));
        const double width = metrics.horizontalAdvance(mark.text);
        const double textX = left ? edge - gap - width : edge + gap;
        // drawText takes the baseline, so half a capital's height below the tick centres the
        // figure on it.
        painter.drawText(QPointF(textX, y + metrics.capHeight() / 2), mark.text);
    }
}

void drawTimeMarks(QPainter &painter, const Plot &plot, const ChartAxis &axis)
{
    const QFontMetricsF metrics(painter.font());
    for (const AxisMark &mark : axis.marks) {
        const double x = plot.x(mark.value);
        painter.drawLine(QPointF(x, plot.area.bottom()), QPointF(x, plot.area.bottom() + metrics.ascent() / 3));
        const double width = metrics.horizontalAdvance(mark.text);
        painter.drawText(QPointF(x - width / 2, plot.area.bottom() + metrics.height() * 1.2), mark.text);
    }
}

void drawGrid(QPainter &painter, const Plot &plot)
{
    painter.setPen(QPen(QColor(0xD8, 0xD8, 0xD8), 0));
    for (const AxisMark &mark : plot.axes.count.marks)
        painter.drawLine(QPointF(plot.area.left(), plot.y(plot.axes.count, mark.value)),
                         QPointF(plot.area.right(), plot.y(plot.axes.count, mark.value)));
    for (const AxisMark &mark : plot.axes.time.marks)
        painter.drawLine(QPointF(plot.x(mark.value), plot.area.top()), QPointF(plot.x(mark.value), plot.area.bottom()));
}

void drawSessionStarts(QPainter &painter, const Plot &plot, const RunChartContent &content, double lineWidth)
{
    painter.setPen(QPen(Qt::darkGray, lineWidth, Qt::DashLine));
    for (const int start : content.sessionStarts) {
        if (start < 0 || start >= content.samples.size())
            continue;
        const double x = plot.x(double(content.samples[start].at.toMSecsSinceEpoch()));
        painter.drawLine(QPointF(x, plot.area.top()), QPointF(x, plot.area.bottom()));
    }
}

// Steps joined where one stretch follows the next; a stretch without a speed leaves a gap.
void drawSpeed(QPainter &painter, const Plot &plot, const QList<SpeedStep> &steps, double lineWidth)
{
    QPainterPath line;
    qint64 lastEnd = -1;
    for (const SpeedStep &step : steps) {
        const double y = plot.y(plot.axes.speed, step.copiesPerHour);
        if (step.fromMs == lastEnd)
            line.lineTo(plot.x(double(step.fromMs)), y);
        else
            line.moveTo(plot.x(double(step.fromMs)), y);
        line.lineTo(plot.x(double(step.toMs)), y);
        lastEnd = step.toMs;
    }
    painter.setPen(QPen(toQColor(Colour::Maroon), lineWidth));
    painter.drawPath(line);
}

void drawCount(QPainter &painter, const Plot &plot, const QList<CountSample> &samples, double lineWidth)
{
    const QColor navy = toQColor(Colour::Navy);
    painter.setPen(QPen(navy, lineWidth * 1.5));
    QPainterPath line;
    for (const CountSample &sample : samples) {
        const QPointF point(plot.x(double(sample.at.toMSecsSinceEpoch())), plot.y(plot.axes.count, double(sample.count)));
        if (line.elementCount() == 0)
            line.moveTo(point);
        else
            line.lineTo(point);
    }
    painter.drawPath(line);
    // A lone point or a few: each shown, so one sample is not an empty chart.
    if (samples.size() <= 20) {
        // The brush is set only after the path is drawn, and removed again afterwards, because
        // drawPath would fill the curve with it.
        painter.setBrush(navy);
        for (int i = 0; i < line.elementCount(); ++i)
            painter.drawEllipse(QPointF(line.elementAt(i)), lineWidth * 2, lineWidth * 2);
        painter.setBrush(Qt::NoBrush);
    }
}

} // namespace

QList<SpeedStep> speedSteps(const QList<CountSample> &samples, const QList<int> &sessionStarts)
{
    QList<SpeedStep> steps;
    for (int i = 1; i < samples.size(); ++i) {
        // The index names the later point of the pair, so the stretch left out is the pause
        // leading up to that session.
        if (sessionStarts.contains(i))
            continue;
        const qint64 from = samples[i - 1].at.toMSecsSinceEpoch();
        const qint64 to = samples[i].at.toMSecsSinceEpoch();
        const qint64 copies = samples[i].count - samples[i - 1].count;
        if (to <= from || copies < 0)
            continue;
        // From 100 copies at 08:00 to 350 at 08:03 is 250 copies in 0.05 hours, a speed of 5000.
        steps << SpeedStep{from, to, double(copies) / (double(to - from) / msPerHour)};
    }
    return steps;
}

RunChartAxes chartAxesOf(const QList<CountSample> &samples, const QList<int> &sessionStarts)
{
    double highestCount = 0;
    for (const CountSample &sample : samples)
        highestCount = std::max(highestCount, double(sample.count));
    double highestSpeed = 0;
    for (const SpeedStep &step : speedSteps(samples, sessionStarts))
        highestSpeed = std::max(highestSpeed, step.copiesPerHour);
    return {figureAxis(wording("RunChart", "Экземпляры, экз."), highestCount),
            figureAxis(wording("RunChart", "Скорость, экз./ч"), highestSpeed), timeAxis(samples)};
}

void paintRunChart(QPainter &painter, const QRectF &area, const RunChartContent &content)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const RunChartAxes axes = chartAxesOf(content.samples, content.sessionStarts);
    const QFontMetricsF metrics(painter.font());
    const double line = metrics.height();
    const double lineWidth = std::max(1.0, line / 14);
    const double gap = metrics.averageCharWidth();

    const QColor navy = toQColor(Colour::Navy);
    const QColor maroon = toQColor(Colour::Maroon);
    painter.setPen(navy);
    painter.drawText(QRectF(area.left(), area.top(), area.width(), line), Qt::AlignHCenter | Qt::AlignTop, content.title);

    // The margin holds the widest mark text, the gap between it and the plot, and one more gap at
    // the outer edge.
    const double left = area.left() + std::max(widestMark(metrics, axes.count), metrics.horizontalAdvance(QStringLiteral("0"))) + 2 * gap;
    const double right = area.right() - std::max(widestMark(metrics, axes.speed), metrics.horizontalAdvance(QStringLiteral("0"))) - 2 * gap;
    // Above the plot go the title and the figure axes' captions; below it the time marks, whose
    // baseline lies 1.2 lines down, and the time caption in the last line.
    const double top = area.top() + 2.6 * line;
    const double bottom = area.bottom() - 2.6 * line;
    const Plot plot{QRectF(QPointF(left, top), QPointF(right, bottom)), axes};
    // An area too small for the margins ends up with the title alone.
    if (plot.area.width() <= 0 || plot.area.height() <= 0) {
        painter.restore();
        return;
    }

    // Each figure axis takes its line's colour, so the chart needs no legend.
    painter.drawText(QPointF(area.left(), top - 0.8 * line), axes.count.caption);
    painter.setPen(maroon);
    painter.drawText(QPointF(area.right() - metrics.horizontalAdvance(axes.speed.caption), top - 0.8 * line),
                     axes.speed.caption);
    painter.setPen(navy);
    painter.drawText(QRectF(plot.area.left(), area.bottom() - line, plot.area.width(), line),
                     Qt::AlignHCenter | Qt::AlignBottom, axes.time.caption);

    if (content.samples.isEmpty()) {
        painter.setPen(QPen(navy, 0));
        painter.drawRect(plot.area);
        painter.drawText(plot.area, Qt::AlignCenter | Qt::TextWordWrap, content.emptyText);
        painter.restore();
        return;
    }

    drawGrid(painter, plot);
    painter.setPen(QPen(navy, 0));
    painter.drawRect(plot.area);
    drawFigureMarks(painter, plot, axes.count, true);
    drawTimeMarks(painter, plot, axes.time);
    painter.setPen(QPen(maroon, 0));
    drawFigureMarks(painter, plot, axes.speed, false);

    // A point's disc reaches 2 line widths plus half its 1.5-wide pen, 2.75 in all, so a margin of
    // 3 keeps those on the edge whole. The clip comes after the marks, which lie outside it, and
    // restore() lifts it.
    painter.setClipRect(plot.area.adjusted(-lineWidth * 3, -lineWidth * 3, lineWidth * 3, lineWidth * 3));
    drawSessionStarts(painter, plot, content, lineWidth);
    drawSpeed(painter, plot, speedSteps(content.samples, content.sessionStarts), lineWidth);
    drawCount(painter, plot, content.samples, lineWidth);
    painter.restore();
}

} // namespace dravo
