/*
 * Exchanges a list widget's items as plain strings and reports the selected rows.
 */
#include "controls/NamesList.h"

#include <algorithm>

namespace dravo {

NamesList::NamesList(QWidget *parent, const QString &objectName) : QListWidget(parent)
{
    setObjectName(objectName);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

QStringList NamesList::names() const
{
    QStringList names;
    for (int i = 0; i < count(); ++i)
        names << item(i)->text();
    return names;
}

void NamesList::setNames(const QStringList &names)
{
    clear();
    addItems(names);
}

QList<int> NamesList::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : selectionModel()->selectedIndexes())
        rows << index.row();
    // The selection model promises no row order: picking row 4 and then row 1 may give 4, 1, which
    // becomes 1, 4.
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace dravo
