#pragma once

#include "accounting/CountedFigures.h"
#include "accounting/RunJobs.h"
#include "accounting/SessionShifts.h"
#include "accounting/ShiftCalendar.h"
#include "journal/RunRecord.h"

#include <QList>
#include <QString>

namespace dravo {

// What a set of sessions adds up to: the copies and paper the counter moved in each, every
// copy once however its job was split into sessions.
struct RunTotals
{
    int jobs = 0;     // begun here
    int sessions = 0;
    CountedFigures counted;
    // The time the sessions ran and stood, and how long the presses' shifts were: a shift's
    // length once for each press that worked in it.
    qint64 runSeconds = 0;
    qint64 stopSeconds = 0;
    qint64 shiftSeconds = 0;
};

// The stops given one reason: how many and how long in all.
struct ReasonTotals
{
    QString reason; // "без причины" for those not given one yet
    int stops = 0;
    qint64 seconds = 0;
};

struct ShiftTotals
{
    ShiftCalendar::Shift shift;
    RunTotals totals;
};

// The range's totals and each shift's that a session worked in, in the order of the days
// and shifts. A session's copies, paper, time and stops fall in the shifts they happened
// in (see sharesByShift), a shift past the range's end included, so the shifts add up to
// the range; the session itself ("Сеансов") counts in the shift it started in, a job in the
// shift its first session started in: a job carried over into the next shift gives that
// shift its copies but is not begun there.
struct RangeTotals
{
    RunTotals range;
    QList<ShiftTotals> shifts;
    QList<ReasonTotals> stopsByReason; // the longest first
};

RangeTotals totalsOf(const QList<RunRecord> &sessions, const QList<RunJob> &jobs, const ShiftCalendar &calendar,
                     const SessionTimelines &timelines);

// "Итого: тиражей 3, сеансов 5; отсчитано 31200 экз.; 1234,56 пог. м; 1037,03 кв. м"
QString rangeTotalsText(const RunTotals &totals);
// "Годные 29000 экз., 980,00 кв. м; отходы 2200 экз. (7,1 %), 57,00 кв. м; работа 5:10:00, простои 0:25:00"
QString accountingTotalsText(const RunTotals &totals);
// Each shift's totals as a table, the header first: day, shift, jobs, sessions, copies,
// paper, good copies and paper, waste and its share, run and stop time and the share of the
// shift the press ran.
QList<QStringList> shiftTotalsTable(const RangeTotals &totals, const ShiftCalendar &calendar);
// The stops by reason as a table, the header first.
QList<QStringList> stopReasonsTable(const RangeTotals &totals);

} // namespace dravo
