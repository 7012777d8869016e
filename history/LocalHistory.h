#pragma once

#include "accounting/HistoryReads.h"
#include "journal/JournalDatabase.h"

#include <QString>

#include <memory>

namespace dravo {

// The history from the press's own journal file, read-only: a file that is missing,
// damaged or of another version gives a message for the window and is left as it is.
// Each read opens the file anew, so a journal begun since is found and no connection is
// kept open between reads.
class LocalHistory : public HistorySource
{
public:
    explicit LocalHistory(QString file) : m_file(std::move(file)) {}

    QList<RunRecord> runsStartedBetween(const QDateTime &from, const QDateTime &to) override;
    QList<CountSample> samplesOf(const QString &runId) override;

private:
    std::unique_ptr<JournalDatabase> open() const;

    QString m_file;
};

} // namespace dravo
