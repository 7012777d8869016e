#pragma once

#include "accounting/SessionRecords.h"
#include "journal/JournalDatabase.h"

#include <QAbstractItemView>
#include <QDir>
#include <QTemporaryDir>

namespace dravo {

// A journal written by the program's own journal code into a folder of the test's, and
// what the history shows of it.

// A timeline: a point every `seconds`, `copiesPerStep` copies apart, from the run's start.
inline QList<CountSample> steadyTimeline(const QDateTime &start, int points, int seconds, qint64 copiesPerStep)
{
    QList<CountSample> samples;
    for (int i = 0; i < points; ++i)
        samples << CountSample{start.addSecs(qint64(i) * seconds), i * copiesPerStep, i * copiesPerStep * 0.4};
    return samples;
}

// Each run with its timeline, if one is given for it.
inline void saveRuns(const QString &file, const QList<RunRecord> &runs, const QList<QList<CountSample>> &timelines = {})
{
    JournalDatabase journal(file);
    journal.openForWriting();
    for (int i = 0; i < runs.size(); ++i)
        journal.save(runs[i], i < timelines.size() ? timelines[i] : QList<CountSample>());
}

class JournalFolder
{
public:
    QString file() const { return m_folder.filePath(QStringLiteral("journal.sqlite")); }
    QString path() const { return m_folder.path(); }

    void save(const QList<RunRecord> &runs, const QList<QList<CountSample>> &timelines = {})
    {
        saveRuns(file(), runs, timelines);
    }

private:
    QTemporaryDir m_folder;
};

// The texts of a view's rows, the header first.
inline QList<QStringList> shownTable(const QAbstractItemView &view)
{
    const QAbstractItemModel &model = *view.model();
    QList<QStringList> rows;
    QStringList header;
    for (int column = 0; column < model.columnCount(); ++column)
        header << model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    rows << header;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList texts;
        for (int column = 0; column < model.columnCount(); ++column)
            texts << model.index(row, column).data().toString();
        rows << texts;
    }
    return rows;
}

} // namespace dravo
