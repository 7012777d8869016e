/*
 * Lays jobs and their sessions out as one flat list of lines for a table view. A line holds a
 * place in m_jobs and a place in that job's own list, which in turn holds an index into
 * m_sessions. These lists and the columns therefore have to be replaced together, as setRuns does
 * within one model reset.
 */
#include "history/RunsModel.h"

#include <QBrush>

namespace dravo {

void RunsModel::setRuns(QList<RunRecord> sessions, bool withPress)
{
    beginResetModel();
    m_sessions = std::move(sessions);
    m_jobs = jobsOf(m_sessions);
    m_columns = runColumns(withPress);
    m_lines.clear();
    m_lines.reserve(m_sessions.size() + m_jobs.size());
    m_jobLines.clear();
    m_jobLines.reserve(m_jobs.size());
    // Jobs of one and of two sessions give the lines {0,-1}, {1,-1}, {1,0}, {1,1}, and m_jobLines
    // becomes 0, 1. A job's single session gets no line of its own, since the job's line stands
    // for it.
    for (int job = 0; job < m_jobs.size(); ++job) {
        m_jobLines << int(m_lines.size());
        m_lines << Line{job, -1};
        const int sessionCount = int(m_jobs[job].sessions.size());
        for (int session = 0; sessionCount > 1 && session < sessionCount; ++session)
            m_lines << Line{job, session};
    }
    endResetModel();
}

QString RunsModel::text(int row, RunColumn column) const
{
    const Line &shown = m_lines[row];
    const RunJob &job = m_jobs[shown.job];
    if (!shown.isSession())
        return jobCellText(m_sessions, job, column);
    const QString text = sessionCellText(m_sessions[job.sessions[shown.session]], column);
    // Indented under its job, whichever column comes first.
    return column == RunColumn::Date ? QStringLiteral("   └ ") + text : text;
}

int RunsModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a cell, passed as parent, has no rows beneath it.
    return parent.isValid() ? 0 : int(m_lines.size());
}

int RunsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant RunsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const RunColumn column = m_columns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        return text(index.row(), column);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter | (isFigure(column) ? Qt::AlignRight : Qt::AlignLeft));
    case Qt::ForegroundRole:
        return m_lines[index.row()].isSession() ? QVariant(QBrush(Qt::darkGray)) : QVariant();
    default:
        return {};
    }
}

QVariant RunsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_columns.size())
        return {};
    return columnCaption(m_columns[section]);
}

// Jobs reach their sessions by index, so the reason put into m_sessions here is found through them
// without a rebuild. The stop is matched by its exact start; an unknown run or start changes
// nothing.
void RunsModel::setStopReason(const QString &runId, const QDateTime &stopStarted, const QString &reason)
{
    for (RunRecord &session : m_sessions) {
        if (session.id != runId)
            continue;
        for (PressStop &stop : session.stops) {
            if (stop.startedAt == stopStarted)
                stop.reason = reason;
        }
    }
}

} // namespace dravo
