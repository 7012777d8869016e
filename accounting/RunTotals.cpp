/*
 * Adds sessions up for a whole range, for each shift and for each stop reason, and words the
 * results as lines and tables. totalsOf first goes through the sessions, splitting each by shift,
 * then counts the jobs, and last works out shift lengths and carries the shifts' times into the
 * range. The text and table functions do no adding of their own beyond the good copies and shares
 * they derive from those sums.
 */
#include "accounting/RunTotals.h"

#include "textconv/FigureText.h"
#include "textconv/Wording.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>

namespace dravo {

namespace {

QString noReason()
{
    return wording("RunTotals", "без причины");
}

} // namespace

RangeTotals totalsOf(const QList<RunRecord> &sessions, const QList<RunJob> &jobs, const ShiftCalendar &calendar,
                     const SessionTimelines &timelines)
{
    RangeTotals totals;
    // The map is ordered by shift, and the last loop relies on that to list the shifts in order.
    std::map<ShiftCalendar::Shift, RunTotals> byShift;
    std::map<ShiftCalendar::Shift, QSet<QString>> pressesIn;
    QHash<QString, qsizetype> reasons;
    for (const RunRecord &session : sessions) {
        ++totals.range.sessions;
        totals.range.counted.add(session);
        // A session without a stored timeline gets an empty one, and sharesByShift then puts all
        // its copies in the shift it began in.
        const QList<SessionShare> shares = sharesByShift(session, timelines.value(session.id), calendar);
        // There is always at least one share, and the first is for the shift the session started
        // in. With a boundary at 20:00, a session from 19:00 to 21:00 is counted once, in the
        // earlier shift, while its time goes to both.
        ++byShift[shares.first().shift].sessions;
        for (const SessionShare &share : shares) {
            RunTotals &shift = byShift[share.shift];
            shift.counted.add(share.counted);
            shift.runSeconds += share.runSeconds;
            shift.stopSeconds += share.stopSeconds;
            // A set, so a press with several sessions in one shift adds that shift's length only
            // once.
            pressesIn[share.shift].insert(session.press);
        }
        // Stops are grouped by reason for the whole range, so they are taken whole from the
        // session and not cut at shift boundaries.
        for (const PressStop &stop : session.stops) {
            const QString reason = stop.reason.isEmpty() ? noReason() : stop.reason;
            auto found = reasons.constFind(reason);
            if (found == reasons.cend()) {
                // The size before the append is the index of the entry about to be added.
                found = reasons.insert(reason, totals.stopsByReason.size());
                totals.stopsByReason << ReasonTotals{reason};
            }
            ReasonTotals &given = totals.stopsByReason[*found];
            ++given.stops;
            given.seconds += stop.seconds();
        }
    }
    // Sorting has to wait until all stops are in, because it moves the entries that the indices in
    // `reasons` point to. Being stable, it leaves reasons with equal time in the order they were
    // first met.
    std::stable_sort(totals.stopsByReason.begin(), totals.stopsByReason.end(),
                     [](const ReasonTotals &a, const ReasonTotals &b) { return a.seconds > b.seconds; });
    for (const RunJob &job : jobs) {
        ++totals.range.jobs;
        ++byShift[calendar.shiftOf(sessions[job.first()].startedAt)].jobs;
    }
    for (auto &[shift, shiftTotals] : byShift) {
        // "Работа, %" is of the time the presses could run: the shift's length once for each
        // press that worked in it, so with all presses chosen it never passes 100 %.
        const qint64 presses = std::max<qint64>(1, pressesIn[shift].size());
        // Two presses in an eight-hour shift give 2 × 28800 = 57600 seconds; ten hours of running
        // between them, 36000 seconds, is then 62.5 %.
        shiftTotals.shiftSeconds = presses * calendar.begins(shift).secsTo(calendar.ends(shift));
        // The range's times are summed from the shifts, while its copies were added directly from
        // the sessions above. Its shift time therefore covers only shifts that some session or job
        // fell in.
        totals.range.runSeconds += shiftTotals.runSeconds;
        totals.range.stopSeconds += shiftTotals.stopSeconds;
        totals.range.shiftSeconds += shiftTotals.shiftSeconds;
        totals.shifts << ShiftTotals{shift, shiftTotals};
    }
    return totals;
}

QString rangeTotalsText(const RunTotals &totals)
{
    return wording("RunTotals", "Итого: тиражей %1, сеансов %2; отсчитано %3 экз.; %4 пог. м; %5 кв. м")
        .arg(totals.jobs)
        .arg(totals.sessions)
        .arg(totals.counted.copies)
        .arg(hundredthsText(totals.counted.linearHundredths), hundredthsText(totals.counted.squareHundredths));
}

QString accountingTotalsText(const RunTotals &totals)
{
    const CountedFigures &counted = totals.counted;
    const QString share = percentText(counted.wasteCopies, counted.copies);
    // The share brings its own percent sign and brackets, and is left out whole when percentText
    // gives nothing. It goes in together with the remaining texts in one arg call, which replaces
    // them in a single pass and does not search inserted text for markers.
    return wording("RunTotals", "Годные %1 экз., %2 кв. м; отходы %3 экз.%4, %5 кв. м; работа %6, простои %7")
        .arg(counted.goodCopies())
        .arg(hundredthsText(counted.goodSquareHundredths()))
        .arg(counted.wasteCopies)
        .arg(share.isEmpty() ? QString() : QStringLiteral(" (%1 %)").arg(share),
             hundredthsText(counted.wasteSquareHundredths), secondsText(totals.runSeconds),
             secondsText(totals.stopSeconds));
}

// The calendar must be the one given to totalsOf, because a shift holds only an index that is
// looked up in it for the name. The cells follow the header by position, so both lists change
// together.
QList<QStringList> shiftTotalsTable(const RangeTotals &totals, const ShiftCalendar &calendar)
{
    QList<QStringList> table = {{wording("RunTotals", "День"), wording("RunTotals", "Смена"), wording("RunTotals", "Тиражей"),
                                 wording("RunTotals", "Сеансов"), wording("RunTotals", "Отсчитано"), wording("RunTotals", "Пог. м"),
                                 wording("RunTotals", "Кв. м"), wording("RunTotals", "Годные"), wording("RunTotals", "Годные, кв. м"),
                                 wording("RunTotals", "Отходы"), wording("RunTotals", "Отходы, кв. м"), wording("RunTotals", "Отходы, %"),
                                 wording("RunTotals", "Работа"), wording("RunTotals", "Простои"), wording("RunTotals", "Работа, %")}};
    for (const ShiftTotals &shift : totals.shifts) {
        const CountedFigures &counted = shift.totals.counted;
        // The working share is taken of the shift's full length for its presses, not of run and
        // stop time together, so hours with no session lower it.
        const qint64 length = shift.totals.shiftSeconds;
        table << QStringList{dayText(shift.shift.day), calendar.shiftName(shift.shift.index),
                             QString::number(shift.totals.jobs), QString::number(shift.totals.sessions),
                             QString::number(counted.copies), hundredthsText(counted.linearHundredths),
                             hundredthsText(counted.squareHundredths), QString::number(counted.goodCopies()),
                             hundredthsText(counted.goodSquareHundredths()), QString::number(counted.wasteCopies),
                             hundredthsText(counted.wasteSquareHundredths),
                             percentText(counted.wasteCopies, counted.copies),
                             secondsText(shift.totals.runSeconds), secondsText(shift.totals.stopSeconds),
                             percentText(shift.totals.runSeconds, length)};
    }
    return table;
}

// The rows keep the order totalsOf sorted them into; with no stops only the header is left.
QList<QStringList> stopReasonsTable(const RangeTotals &totals)
{
    QList<QStringList> table = {
        {wording("RunTotals", "Причина простоя"), wording("RunTotals", "Простоев"), wording("RunTotals", "Время")}};
    for (const ReasonTotals &reason : totals.stopsByReason)
        table << QStringList{reason.reason, QString::number(reason.stops), secondsText(reason.seconds)};
    return table;
}

} // namespace dravo
