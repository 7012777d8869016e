#include "ui/RunTotals.h"

#include "counting/Metres.h"

#include <map>

void RunTotals::add(const RunRecord &run)
{
    ++runs;
    copies += integerOf(run.countAtEnd).value_or(0);
    linearMetres += realOf(run.linearMetres).value_or(0);
    squareMetres += realOf(run.squareMetres).value_or(0);
}

RangeTotals totalsOf(const QList<RunRecord> &runs, const ShiftCalendar &calendar)
{
    RangeTotals totals;
    std::map<ShiftCalendar::Shift, RunTotals> byShift;
    for (const RunRecord &run : runs) {
        totals.range.add(run);
        byShift[calendar.shiftOf(run.startedAt)].add(run);
    }
    for (const auto &[shift, shiftTotals] : byShift)
        totals.shifts << ShiftTotals{shift, shiftTotals};
    return totals;
}

QString rangeTotalsText(const RunTotals &totals)
{
    return QStringLiteral("Итого: тиражей %1; отсчитано %2 экз.; %3 пог. м; %4 кв. м")
        .arg(totals.runs)
        .arg(totals.copies)
        .arg(decimalText(totals.linearMetres), decimalText(totals.squareMetres));
}

QList<QStringList> shiftTotalsTable(const RangeTotals &totals, const ShiftCalendar &calendar)
{
    QList<QStringList> table = {{QStringLiteral("День"), QStringLiteral("Смена"), QStringLiteral("Тиражей"),
                                 QStringLiteral("Отсчитано"), QStringLiteral("Пог. м"), QStringLiteral("Кв. м")}};
    for (const ShiftTotals &shift : totals.shifts)
        table << QStringList{shift.shift.day.toString(QStringLiteral("dd.MM.yyyy")), calendar.shiftName(shift.shift.index),
                             QString::number(shift.totals.runs), QString::number(shift.totals.copies),
                             decimalText(shift.totals.linearMetres), decimalText(shift.totals.squareMetres)};
    return table;
}
