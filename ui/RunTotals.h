#pragma once

#include "journal/RunRecord.h"
#include "ui/CountedFigures.h"
#include "ui/RunJobs.h"
#include "ui/ShiftCalendar.h"

#include <QList>
#include <QString>

// What a set of sessions adds up to: the copies and paper the counter moved in each, every
// copy once however its job was split into sessions.
struct RunTotals
{
    int jobs = 0;     // begun here
    int sessions = 0;
    CountedFigures counted;
};

struct ShiftTotals
{
    ShiftCalendar::Shift shift;
    RunTotals totals;
};

// The range's totals and each shift's that has sessions, in the order of the days and
// shifts. A session counts in the shift it started in, a job in the shift its first
// session started in: a job carried over into the next shift gives that shift its copies
// but is not begun there.
struct RangeTotals
{
    RunTotals range;
    QList<ShiftTotals> shifts;
};

RangeTotals totalsOf(const QList<RunRecord> &sessions, const QList<RunJob> &jobs, const ShiftCalendar &calendar);

// "Итого: тиражей 3, сеансов 5; отсчитано 31200 экз.; 1234,56 пог. м; 1037,03 кв. м"
QString rangeTotalsText(const RunTotals &totals);
// Each shift's totals as a table, the header first: day, shift, jobs, sessions, copies, paper.
QList<QStringList> shiftTotalsTable(const RangeTotals &totals, const ShiftCalendar &calendar);
