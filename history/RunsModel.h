#pragma once

#include "accounting/RunColumns.h"
#include "accounting/RunJobs.h"
#include "journal/RunRecord.h"

#include <QAbstractTableModel>

namespace dravo {

// The history as a table: a line per job and, under a job of several sessions, a line per
// session, set apart in grey. Each cell's text is made when the view asks for it, so
// thousands of sessions cost no more than the lines in sight.
class RunsModel : public QAbstractTableModel
{
public:
    struct Line
    {
        int job = 0;
        int session = -1; // its place in the job; -1 on the job's own line

        bool isSession() const { return session >= 0; }
    };

    using QAbstractTableModel::QAbstractTableModel;

    // The sessions in the order they started.
    void setRuns(QList<RunRecord> sessions, bool withPress);
    const QList<RunRecord> &sessions() const { return m_sessions; }
    const QList<RunJob> &jobs() const { return m_jobs; }
    const QList<RunColumn> &columns() const { return m_columns; }

    const Line &line(int row) const { return m_lines[row]; }
    int lineOfJob(int job) const { return m_jobLines[job]; }
    QString text(int row, RunColumn column) const;
    // A reason given to a stop of a session shown.
    void setStopReason(const QString &runId, const QDateTime &stopStarted, const QString &reason);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<RunRecord> m_sessions;
    QList<RunJob> m_jobs;
    QList<Line> m_lines;
    QList<int> m_jobLines;
    QList<RunColumn> m_columns = runColumns(false);
};

} // namespace dravo
