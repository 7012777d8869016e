#pragma once

#include "journal/RunRecord.h"

#include <QList>
#include <QRectF>
#include <QString>

class QPainter;

namespace dravo {

// The chart of one run: the count (left axis, copies) and the press speed (right axis,
// copies an hour) over the time of day (bottom axis), from the run's timeline points.

struct AxisMark
{
    double value = 0; // copies, copies an hour, or milliseconds since the epoch
    QString text;

    bool operator==(const AxisMark &) const = default;
};

struct ChartAxis
{
    QString caption; // with the unit
    double low = 0;
    double high = 1;
    QList<AxisMark> marks;
};

struct RunChartAxes
{
    ChartAxis count;
    ChartAxis speed;
    ChartAxis time;
};

// The speed between two neighbouring points: Δcount / Δtime. A count that went back (the
// counter zeroed), two points at one moment, or a pause between two sessions of a job
// (`sessionStarts`: the points that begin a later session) give no speed for that stretch.
struct SpeedStep
{
    qint64 fromMs = 0;
    qint64 toMs = 0;
    double copiesPerHour = 0;

    bool operator==(const SpeedStep &) const = default;
};

QList<SpeedStep> speedSteps(const QList<CountSample> &samples, const QList<int> &sessionStarts = {});
RunChartAxes chartAxesOf(const QList<CountSample> &samples, const QList<int> &sessionStarts = {});

// A job's chart is its sessions' timelines one after another, a dashed line where each
// later session begins.
struct RunChartContent
{
    QString title;             // which job or session
    QList<CountSample> samples;
    QString emptyText;         // said in place of the lines when there are no points
    QList<int> sessionStarts;  // the points that begin a later session
};

// Draws with the painter's font and its metrics, so one drawing serves the window, the
// printed page and the PDF file.
void paintRunChart(QPainter &painter, const QRectF &area, const RunChartContent &content);

} // namespace dravo
