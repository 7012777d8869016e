#pragma once

#include <QString>

class QSqlDatabase;
class QSqlError;
class QSqlQuery;

namespace dravo {

// Statements on the press's own journal file; a failure throws Exception with a message
// for the status line, "Журнал тиражей: <what> (<SQLite's reason>)".
[[noreturn]] void failLocal(const QString &what, const QSqlError &error);
void prepareLocal(QSqlQuery &query, const QString &sql, const QString &what);
void execLocal(QSqlQuery &query, const QString &what);
void execLocal(QSqlDatabase &db, const QString &sql, const QString &what);

} // namespace dravo
