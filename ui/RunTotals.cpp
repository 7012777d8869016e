/*
 * Adds up sessions and jobs for a whole range and for its shifts, then turns the sums into a
 * summary line and a table. totalsOf makes one pass over the sessions and one over the jobs,
 * gathering shifts in a sorted map that becomes the ordered list. The text functions only format
 * those sums.
 */
#include "ui/RunTotals.h"

#include <map>

RangeTotals totalsOf(const QList<RunRecord> &sessions, const QList<RunJob> &jobs, const ShiftCalendar &calendar)
{
    RangeTotals totals;
    std::map<ShiftCalendar::Shift, RunTotals> byShift;
    for (const RunRecord &session : sessions) {
        RunTotals &shift = byShift[calendar.shiftOf(session.startedAt)];
        // The session goes into both sums in the same step, so the range always equals its shifts
        // added together.
        for (RunTotals *sum : {&totals.range, &shift}) {
            ++sum->sessions;
            sum->counted.add(session);
        }
    }
    for (const RunJob &job : jobs) {
        ++totals.range.jobs;
        // job.first() is an index into sessions, so the jobs must have been built from this same
        // list in this order. The shift's entry already exists from the first pass; no shift
        // appears here without sessions.
        ++byShift[calendar.shiftOf(sessions[job.first()].startedAt)].jobs;
    }
    for (const auto &[shift, shiftTotals] : byShift)
        totals.shifts << ShiftTotals{shift, shiftTotals};
    return totals;
}

QString rangeTotalsText(const RunTotals &totals)
{
    return QStringLiteral("Итого: тиражей %1, сеансов %2; отсчитано %3 экз.; %4 пог. м; %5 кв. м")
        .arg(totals.jobs)
        .arg(totals.sessions)
        .arg(totals.counted.copies)
        .arg(hundredthsText(totals.counted.linearHundredths), hundredthsText(totals.counted.squareHundredths));
}

QList<QStringList> shiftTotalsTable(const RangeTotals &totals, const ShiftCalendar &calendar)
{
    QList<QStringList> table = {{QStringLiteral("День"), QStringLiteral("Смена"), QStringLiteral("Тиражей"),
                                 QStringLiteral("Сеансов"), QStringLiteral("Отсчитано"), QStringLiteral("Пог. м"),
                                 QStringLiteral("Кв. м")}};
    for (const ShiftTotals &shift : totals.shifts) {
        const CountedFigures &counted = shift.totals.counted;
        // The cells must keep the header's order. The shift's index is turned into a name by the
        // calendar, so pass the one the totals were made with.
        table << QStringList{shift.shift.day.toString(QStringLiteral("dd.MM.yyyy")), calendar.shiftName(shift.shift.index),
                             QString::number(shift.totals.jobs), QString::number(shift.totals.sessions),
                             QString::number(counted.copies), hundredthsText(counted.linearHundredths),
                             hundredthsText(counted.squareHundredths)};
    }
    return table;
}
