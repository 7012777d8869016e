#pragma once

#include "textconv/Exception.h"

#include <QString>

class QSqlError;
class QSqlQuery;

namespace dravo {

// No connection to the shared journal's server could be made: it is away, or would not let
// the press in.
class ServerUnreachable : public Exception
{
public:
    using Exception::Exception;
};

// The server did not answer in time: another session holds its tables locked, or it is
// overloaded. The records wait for the next try.
class ServerUnanswered : public Exception
{
public:
    using Exception::Exception;
};

// Statements on the shared journal's server; a failure throws with a message for the status
// line, "Общий журнал: <what> (<the server's reason>)": ServerUnanswered where the server
// gave up waiting, else Exception.
[[noreturn]] void failOnServer(const QString &what, const QSqlError &error);
// A statement is prepared on the server, where it may meet a lock as its running would.
void prepareOnServer(QSqlQuery &query, const QString &sql, const QString &what);
void execOnServer(QSqlQuery &query, const QString &what);
void execOnServer(QSqlQuery &query, const QString &sql, const QString &what);

} // namespace dravo
