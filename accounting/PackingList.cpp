/*
 * Builds a job's packing list from its last session's record, then turns the list into texts. All
 * the arithmetic is done in packingListOf; the heading, rows and note only read the finished list.
 * A row whose quantity can't be used keeps its place, carrying zeros and the reason, and that
 * reason later fills its quantity cell and brings up the note.
 */
#include "accounting/PackingList.h"

#include "journal/RunRecord.h"
#include "textconv/Exception.h"
#include "textconv/FigureText.h"
#include "textconv/Wording.h"

#include <algorithm>

namespace dravo {

namespace {

// Why a quantity text counts for nothing, or empty when it is a number above zero.
QString quantityProblemOf(const QString &text, const std::optional<qint64> &quantity)
{
    if (text.trimmed().isEmpty())
        return wording("PackingList", "не указано");
    if (!quantity)
        return wording("PackingList", "«%1» — не число").arg(text.simplified());
    // Safe to dereference only after the check above: a text that gave no number has already
    // returned.
    if (*quantity <= 0)
        return wording("PackingList", "%1 — не больше нуля").arg(*quantity);
    return {};
}

// The result is above zero, which packingListOf relies on when it divides by it.
qint64 bundleSizeOf(const RunRecord &run)
{
    const QString text = run.bundleSize.trimmed();
    if (text.isEmpty())
        throw Exception(wording("PackingList", "Упаковочный лист не составить: размер пачки не указан"));
    const std::optional<qint64> &size = run.numbers.bundleSize;
    if (!size || *size <= 0)
        throw Exception(
            wording("PackingList", "Упаковочный лист не составить: размер пачки «%1» — не число больше нуля").arg(run.bundleSize));
    return *size;
}

} // namespace

PackingList packingListOf(const RunRecord &lastSession, qint64 countedCopies)
{
    const RunRecord &run = lastSession;
    PackingList list;
    list.bundleSize = bundleSizeOf(run);
    const QString name = run.jobName.simplified();
    list.jobName = name.isEmpty() ? wording("PackingList", "без названия") : name;
    list.orderNumber = run.orderNumber.simplified();
    list.press = run.press.simplified();
    list.date = run.startedAt.date();
    qint64 countedBefore = 0; // the quantities of the rows above, named or not
    for (const DestinationRowRecord &row : run.rows) {
        const QString problem = quantityProblemOf(row.quantity, row.quantityNumber);
        // An empty problem means the number is present and above zero, so it can be dereferenced.
        const qint64 ordered = problem.isEmpty() ? *row.quantityNumber : 0;
        // With 2500 counted and rows of 1000, 1200 and 800, the rows get 1000, 1200 and 300. A
        // further row would have 2500 - 3000 = -500 left, which the clamp raises to 0. Copies
        // beyond all the rows are given to none.
        const qint64 counted = std::clamp<qint64>(countedCopies - countedBefore, 0, ordered);
        countedBefore += ordered;
        // Line breaks in a name would break a table row or a label's line.
        const QString destination = row.name.simplified();
        // This must stay below the addition to countedBefore: a row with no name is left out of
        // the lines and totals, yet the rows after it start filling only once its quantity is
        // reached.
        if (destination.isEmpty())
            continue;
        PackingLine line;
        line.destination = destination;
        line.quantityProblem = problem;
        line.quantity = ordered;
        // 1050 copies in bundles of 100 make 10 bundles and a remainder of 50.
        line.bundles = ordered / list.bundleSize;
        line.remainder = ordered % list.bundleSize;
        line.counted = counted;
        list.totalQuantity += line.quantity;
        list.totalBundles += line.bundles;
        // Remainders are added up as copies and not bundled again, since each belongs to its own
        // destination: 60 and 60 left over at a bundle size of 100 give 120, not one more bundle.
        list.totalRemainders += line.remainder;
        list.totalCounted += line.counted;
        list.lines << line;
    }
    return list;
}

QStringList packingListHeading(const PackingList &list)
{
    const QString none = QStringLiteral("—");
    return {wording("PackingList", "Задание: %1").arg(list.jobName),
            wording("PackingList", "Номер заказа: %1").arg(list.orderNumber.isEmpty() ? none : list.orderNumber),
            wording("PackingList", "Машина: %1").arg(list.press.isEmpty() ? none : list.press),
            wording("PackingList", "Дата: %1").arg(list.date.isValid() ? dayText(list.date) : none),
            wording("PackingList", "Пачка: %1 экз.").arg(list.bundleSize)};
}

QList<QStringList> packingListRows(const PackingList &list)
{
    QList<QStringList> rows = {{wording("PackingList", "Направление"), wording("PackingList", "Количество"), wording("PackingList", "Отсчитано"),
                                wording("PackingList", "Пачек"), wording("PackingList", "Остаток")}};
    for (const PackingLine &line : list.lines) {
        const QString quantity = line.quantityProblem.isEmpty() ? QString::number(line.quantity) : line.quantityProblem;
        rows << QStringList{line.destination, quantity, QString::number(line.counted), QString::number(line.bundles),
                            QString::number(line.remainder)};
    }
    // The sums come ready from packingListOf. This row is added even when no destination has a
    // name, and then shows zeros.
    rows << QStringList{wording("PackingList", "Итого"), QString::number(list.totalQuantity), QString::number(list.totalCounted),
                        QString::number(list.totalBundles), QString::number(list.totalRemainders)};
    return rows;
}

QString packingListNote(const PackingList &list)
{
    for (const PackingLine &line : list.lines) {
        if (!line.quantityProblem.isEmpty())
            return wording("PackingList", "Где количество не указано или неверно, пачки не посчитаны и этикеток нет.");
    }
    return {};
}

} // namespace dravo
