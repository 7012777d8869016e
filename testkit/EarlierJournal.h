#pragma once

#include "journal/RunRecord.h"

#include <QSqlDatabase>
#include <QString>

namespace dravo {

// A journal file as the program wrote it before the file kept what each session counted
// (version 2), for the tests and the benchmark of its migration: its tables made by the SQL
// of versions 1 and 2, and records saved as that program saved them. Failures throw
// std::runtime_error.
class VersionTwoJournal
{
public:
    explicit VersionTwoJournal(const QString &file);
    ~VersionTwoJournal();
    VersionTwoJournal(const VersionTwoJournal &) = delete;
    VersionTwoJournal &operator=(const VersionTwoJournal &) = delete;

    // Many saves in one transaction, as a benchmark's journal of thousands is made.
    void begin();
    void commit();
    // The record whole, its rows and the new timeline points; a finished one queued for the server.
    void save(const RunRecord &record, const QList<CountSample> &newSamples);

private:
    void exec(const QString &sql);

    QString m_connectionName;
    QSqlDatabase m_db;
};

} // namespace dravo
