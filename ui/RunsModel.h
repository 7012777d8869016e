#pragma once

#include "journal/RunRecord.h"
#include "ui/RunColumns.h"

#include <QAbstractTableModel>

// The runs of the history as a table; each cell's text is made when the view asks for it,
// so thousands of runs cost no more than the rows in sight.
class RunsModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRuns(QList<RunRecord> runs, bool withPress);
    const QList<RunRecord> &runs() const { return m_runs; }
    const QList<RunColumn> &columns() const { return m_columns; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<RunRecord> m_runs;
    QList<RunColumn> m_columns = runColumns(false);
};
