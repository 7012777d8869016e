/*
 * Serves the history to a Qt view as a flat, read-only table. setRuns swaps in the data, and the
 * view then asks for cells and captions, which come from the functions in RunColumns.
 */
#include "ui/RunsModel.h"

void RunsModel::setRuns(QList<RunRecord> runs, bool withPress)
{
    // Runs and columns change together between the two reset calls, so the view never pairs new
    // rows with old columns and drops its old indexes.
    beginResetModel();
    m_runs = std::move(runs);
    m_columns = runColumns(withPress);
    endResetModel();
}

int RunsModel::rowCount(const QModelIndex &parent) const
{
    // Cells have no children; a valid parent must report 0 rows, or a view could take the table
    // for a tree.
    return parent.isValid() ? 0 : int(m_runs.size());
}

int RunsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant RunsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // The position is looked up in the current columns, because the press column shifts the
    // others.
    const RunColumn column = m_columns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        return cellText(m_runs[index.row()], column);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter | (isFigure(column) ? Qt::AlignRight : Qt::AlignLeft));
    case Qt::ToolTipRole:
        // How the session ended is kept in every record but needs no column of its own.
        return QStringLiteral("Окончание: %1").arg(sessionEndText(m_runs[index.row()].end));
    default:
        return {};
    }
}

QVariant RunsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers get no text; the base class would number the rows.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_columns.size())
        return {};
    return columnCaption(m_columns[section]);
}
