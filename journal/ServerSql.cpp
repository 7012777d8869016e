#include "journal/ServerSql.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// The server's codes for a statement that waited longer than the press allows: for a lock
// (lock_timeout), or in all (statement_timeout).
const QString lockNotAvailable = QStringLiteral("55P03");
const QString queryCanceled = QStringLiteral("57014");

} // namespace

void failOnServer(const QString &what, const QSqlError &error)
{
    // The server's reason comes in several indented lines; the status line shows one.
    const QString reason = error.text().simplified();
    const QString code = error.nativeErrorCode();
    if (code == lockNotAvailable || code == queryCanceled)
        throw ServerUnanswered(
            QStringLiteral("Общий журнал: сервер не ответил вовремя, записи ждут в журнале этого пресса (%1)").arg(reason));
    throw Exception(QStringLiteral("Общий журнал: %1 (%2)").arg(what, reason));
}

void prepareOnServer(QSqlQuery &query, const QString &sql, const QString &what)
{
    if (!query.prepare(sql))
        failOnServer(what, query.lastError());
}

void execOnServer(QSqlQuery &query, const QString &what)
{
    if (!query.exec())
        failOnServer(what, query.lastError());
}

void execOnServer(QSqlQuery &query, const QString &sql, const QString &what)
{
    if (!query.exec(sql))
        failOnServer(what, query.lastError());
}
