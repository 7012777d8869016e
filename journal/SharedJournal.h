#pragma once

#include "journal/JournalSettings.h"
#include "journal/RunRecord.h"
#include "textconv/Exception.h"

#include <QSqlDatabase>
#include <QString>

class JournalDatabase;

// The journal the works's presses share on a PostgreSQL server. Records arrive there
// exactly once: each is sent with the id its press gave it, the server keeps the first
// copy of an id, and the press forgets a record from its queue only once the server has
// confirmed it.
//
// One object is one connection, used on the thread that made it. Failures throw Exception
// with a message the status line shows; after one, or when a kept connection no longer
// answers, the connection is made anew on the next call.
class SharedJournal
{
public:
    // No connection could be made: the server is away, or would not let the press in.
    class Unreachable : public Exception
    {
    public:
        using Exception::Exception;
    };

    SharedJournal(ServerSettings server, QString press);
    ~SharedJournal();
    SharedJournal(const SharedJournal &) = delete;
    SharedJournal &operator=(const SharedJournal &) = delete;

    // Sends every record the local journal has queued, oldest first, with its rows and
    // timeline; returns how many the server confirmed. A record the server refuses stays
    // queued without holding back the others, and the first refusal is thrown at the end.
    int sendQueued(JournalDatabase &local);

    // For the history: the runs started in the range, of this press or of every press.
    QList<RunRecord> runsStartedBetween(const QDateTime &from, const QDateTime &to, bool allPresses);
    QList<CountSample> samplesOf(const QString &runId);

    const QString &press() const { return m_press; }

private:
    void connect();
    void send(const RunRecord &record, const QList<CountSample> &samples);
    template <typename Work>
    auto closingOnFailure(Work work);

    ServerSettings m_server;
    QString m_press;
    QString m_connectionName;
    QSqlDatabase m_db;
};
