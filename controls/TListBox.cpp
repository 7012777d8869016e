/*
 * Fills a multi-selection list and reads back its texts and selected rows; replacing the items
 * also drops the selection.
 */
#include "controls/TListBox.h"

#include <algorithm>

TListBox::TListBox(QWidget *parent, const QString &name) : QListWidget(parent)
{
    setObjectName(name);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

QStringList TListBox::Items() const
{
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items << item(i)->text();
    return items;
}

void TListBox::SetItems(const QStringList &items)
{
    clear();
    addItems(items);
}

QList<int> TListBox::SelectedIndexes() const
{
    QList<int> rows;
    for (const QModelIndex &index : selectionModel()->selectedIndexes())
        rows << index.row();
    // Qt promises no order for selected indexes: rows 4 and 1 come back as 1, 4.
    std::sort(rows.begin(), rows.end());
    return rows;
}
