#pragma once

#include <QString>

class QSqlDatabase;

namespace dravo {

// The versions of the press's own journal file. Each step takes the file from one version
// to the next, inside the caller's transaction; a file of any earlier version goes through
// the steps after it. Released steps stay as they were: they are the file's history.
inline constexpr int localJournalVersion = 8;

// Takes the file from version `version - 1` to `version`. Throws Exception.
void migrateLocalJournalTo(QSqlDatabase &db, int version);

// Gives each run that ended as `endReasonKey` a last timeline point at its end time with its
// end count and linear metres, unless its last point says so already: a session cut off
// between two points has its chart end where its record does.
void endTimelinesAtRecords(QSqlDatabase &db, const QString &endReasonKey);

} // namespace dravo
