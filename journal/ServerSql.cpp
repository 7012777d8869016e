#include "journal/ServerSql.h"
#include "textconv/Wording.h"

#include <QSqlError>
#include <QSqlQuery>

namespace dravo {

namespace {

// The server's codes for a statement that waited longer than the press allows: for a lock
// (lock_timeout), or in all (statement_timeout).
const QString lockNotAvailable = QStringLiteral("55P03");
const QString queryCanceled = QStringLiteral("57014");
// A statement the user's rights do not allow; where the server's row rules refused it, the
// user is a press's and the record is another press's.
const QString insufficientPrivilege = QStringLiteral("42501");

} // namespace

void failOnServer(const QString &what, const QSqlError &error)
{
    // The server's reason comes in several indented lines; the status line shows one.
    const QString reason = error.text().simplified();
    const QString code = error.nativeErrorCode();
    if (code == lockNotAvailable || code == queryCanceled)
        throw ServerUnanswered(
            wording("ServerSql", "Общий журнал: сервер не ответил вовремя, записи ждут в журнале этого пресса (%1)").arg(reason));
    if (code == insufficientPrivilege && reason.contains(QLatin1String("row-level security")))
        throw Exception(wording("ServerSql", "Общий журнал: %1: сервер дает этому пользователю писать записи только"
                                       " своей машины, а в journal.ini (press=) названа другая (%2)")
                            .arg(what, reason));
    throw Exception(wording("ServerSql", "Общий журнал: %1 (%2)").arg(what, reason));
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

} // namespace dravo
