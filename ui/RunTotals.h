#pragma once

#include "journal/RunRecord.h"
#include "ui/ShiftCalendar.h"

#include <QList>
#include <QString>

// What a set of runs adds up to: copies counted (the count at each run's end) and paper.
// A figure that is no number (an empty field) adds nothing.
struct RunTotals
{
    int runs = 0;
    qint64 copies = 0;
    double linearMetres = 0;
    double squareMetres = 0;

    void add(const RunRecord &run);
};

struct ShiftTotals
{
    ShiftCalendar::Shift shift;
    RunTotals totals;
};

// The range's totals and each shift's that has runs, in the order of the days and shifts;
// a run counts in the shift it started in.
struct RangeTotals
{
    RunTotals range;
    QList<ShiftTotals> shifts;
};

RangeTotals totalsOf(const QList<RunRecord> &runs, const ShiftCalendar &calendar);

// "Итого: тиражей 3; отсчитано 31200 экз.; 1234,56 пог. м; 1037,03 кв. м"
QString rangeTotalsText(const RunTotals &totals);
// Each shift's totals as a table, the header first: day, shift, runs, copies, paper.
QList<QStringList> shiftTotalsTable(const RangeTotals &totals, const ShiftCalendar &calendar);
