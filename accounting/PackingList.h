#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace dravo {

struct RunRecord;

// One destination of a job: its copies in whole bundles and the copies left over.
struct PackingLine
{
    QString destination;
    qint64 quantity = 0;  // 0 when the row's quantity counts for nothing
    qint64 bundles = 0;
    qint64 remainder = 0; // copies after the last whole bundle
    qint64 counted = 0;   // of the job's counted copies, those that filled this row
    // Why the row's quantity counts for nothing ("не указано", "«12а» — не число", ...);
    // empty when it is a number above zero.
    QString quantityProblem;
};

// What goes to each destination of a job, bundled at the job's bundle size.
struct PackingList
{
    QString jobName; // "без названия" when the operator gave none
    QString orderNumber;
    QString press;
    QDate date;
    qint64 bundleSize = 0;
    QList<PackingLine> lines; // the rows with a destination, in the window's order
    qint64 totalQuantity = 0;
    qint64 totalBundles = 0;
    qint64 totalRemainders = 0; // copies outside whole bundles
    qint64 totalCounted = 0;
};

// The list of the rows of the job's last session that name a destination, with the copies
// the job counted shared out as the counting window fills its rows: one after another, a
// row full when the count reaches the quantities of the rows above it and its own (a row
// with a quantity and no name takes its share too). Throws Exception when the record's
// bundle size is not a number above zero: no bundle can then be counted.
PackingList packingListOf(const RunRecord &lastSession, qint64 countedCopies);

// The lines under the title: job, order number, press, date, bundle size.
QStringList packingListHeading(const PackingList &list);

// The table as the dialog and the page show it: the header row, a row per destination
// (its quantity cell saying what is wrong with a quantity that counts for nothing, the
// copies counted for it beside), "Итого".
QList<QStringList> packingListRows(const PackingList &list);

// Said under the table when some destination's quantity counts for nothing; else empty.
QString packingListNote(const PackingList &list);

} // namespace dravo
