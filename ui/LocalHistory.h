#pragma once

#include "journal/JournalDatabase.h"
#include "ui/HistoryReads.h"

#include <QDateTime>
#include <QString>

#include <memory>

// Reads the history from the press's own journal file, read-only: a file that is missing,
// damaged or of another version gives a message for the window and is left as it is.
class LocalHistory
{
public:
    explicit LocalHistory(QString file) : m_file(std::move(file)) {}

    // Opens the journal anew, so one begun since the last read is found.
    RunsRead runsStartedBetween(const QDateTime &from, const QDateTime &to);
    // The timeline of a run of the last read.
    SamplesRead samplesOf(const QString &runId);

private:
    QString m_file;
    std::unique_ptr<JournalDatabase> m_database;
};
