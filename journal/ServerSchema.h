#pragma once

#include <QString>

class QSqlDatabase;

namespace dravo {

// The versions of the shared journal's tables on the server, kept in its table dravo_schema
// (a server with the tables and no such table is at version 1). Each step takes the tables
// from one version to the next; released steps stay as they were.
inline constexpr int serverJournalVersion = 7;

// Brings the server's tables to this program's version. Presses that find an older server at
// once take turns: the first migrates, the others wait for it and find the work done. Throws
// Exception: a server of a newer version is left as it is, with a message saying so.
void bringServerTablesUpToDate(QSqlDatabase &db, const QString &host);

// The same steps as a psql script for the works's database administrator, who makes the
// tables where the presses' own users may not (each press then writes only its records):
// it finds the version the server is at and takes the tables to this one, in a transaction.
QString serverSchemaScript();

} // namespace dravo
