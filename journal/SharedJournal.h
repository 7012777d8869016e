#pragma once

#include "journal/JournalSettings.h"
#include "journal/RunRecord.h"
#include "journal/ServerSql.h"

#include <QSet>
#include <QSqlDatabase>
#include <QString>

#include <chrono>

namespace dravo {

class JournalDatabase;

// The journal the works's presses share on a PostgreSQL server. Records arrive there
// exactly once: each is sent with the id its press gave it, the server keeps the first
// copy of an id, and the press forgets a record from its queue only once the server has
// confirmed it. The server's tables are brought to this program's version on connecting.
//
// A server that does not answer costs seconds: connecting gives up after ConnectTimeout, a
// statement after StatementTimeout, a wait for a lock after LockTimeout, and a network
// that dies mid-query is noticed by keepalives.
//
// One object is one connection, used on the thread that made it. Failures throw Exception
// with a message the status line shows; after one, or when a kept connection no longer
// answers, the connection is made anew on the next call.
class SharedJournal
{
public:
    using Unreachable = ServerUnreachable;
    using Unanswered = ServerUnanswered;

    static constexpr std::chrono::seconds ConnectTimeout{5};
    static constexpr std::chrono::seconds StatementTimeout{10};
    static constexpr std::chrono::seconds LockTimeout{3};

    SharedJournal(ServerSettings server, QString press);
    ~SharedJournal();
    SharedJournal(const SharedJournal &) = delete;
    SharedJournal &operator=(const SharedJournal &) = delete;

    // Sends every record the local journal has queued, oldest first, with its rows and
    // timeline; returns how many the server confirmed. A record the server refuses stays
    // queued without holding back the others, and the first refusal is thrown at the end; a
    // server out of reach or not answering holds back every record. Between two records it
    // stops when its thread is asked to. A refusal does not change by asking again at once:
    // the records refused before are tried again only when asked (Refused::TryAgain).
    enum class Refused { Wait, TryAgain };
    int sendQueued(JournalDatabase &local, Refused refused = Refused::TryAgain);
    // The ids of the records the server refused, waiting to be tried again.
    const QSet<QString> &refused() const { return m_refused; }

    // For the history: the runs started in the range, of this press or of every press.
    QList<RunRecord> runsStartedBetween(const QDateTime &from, const QDateTime &to, bool allPresses);

    // For the board: each press's latest session with its rows, by press name, and how many
    // seconds ago, by the server's clock, its press last wrote it.
    struct PressNow
    {
        RunRecord session;
        qint64 secondsSinceWritten = 0;
        // The press's sessions before it, oldest first, from up to a day before the newest
        // start of all presses: those of its job, among others (BoardWatch gives them).
        QList<RunRecord> earlierSessions;
    };
    QList<PressNow> pressesNow();
    // The board's read of each press's latest session: a walk down the index by press, one
    // lookup per press, whatever the years of sessions behind them.
    static QString latestSessionPerPressSql();
    // The notice the server gives whenever a press writes a record; the database connection
    // of this object, on its thread, to subscribe to it.
    static constexpr const char *RecordWrittenNotice = "dravo_runs";
    QSqlDatabase &connection();
    QList<CountSample> samplesOf(const QString &runId);

    const QString &press() const { return m_press; }

private:
    void connect();
    void send(const RunRecord &counted, const QList<CountSample> &samples);
    bool finishedOnServer(const QString &runId);
    void sendParts(const RunRecord &record, const QList<CountSample> &samples);
    // Takes away the rows of an open record it no longer uses.
    void clearUnusedRows(const RunRecord &record);
    void sendStopReasons(const RunRecord &record);
    template <typename Work>
    auto closingOnFailure(Work work);

    ServerSettings m_server;
    QString m_press;
    QString m_connectionName;
    QSqlDatabase m_db;
    QSet<QString> m_refused;
};

} // namespace dravo
