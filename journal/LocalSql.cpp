/*
 * Turns a failed prepare or execution into a thrown Exception carrying the database's own reason,
 * so a caller goes straight on without checking a result.
 */
#include "journal/LocalSql.h"

#include "textconv/Exception.h"
#include "textconv/Wording.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace dravo {

void failLocal(const QString &what, const QSqlError &error)
{
    throw Exception(wording("LocalSql", "Журнал тиражей: %1 (%2)").arg(what, error.text().trimmed()));
}

void prepareLocal(QSqlQuery &query, const QString &sql, const QString &what)
{
    if (!query.prepare(sql))
        failLocal(what, query.lastError());
}

void execLocal(QSqlQuery &query, const QString &what)
{
    if (!query.exec())
        failLocal(what, query.lastError());
}

void execLocal(QSqlDatabase &db, const QString &sql, const QString &what)
{
    // The query lives for this call alone, so rows a statement returns are lost.
    QSqlQuery query(db);
    if (!query.exec(sql))
        failLocal(what, query.lastError());
}

} // namespace dravo
