#pragma once

#include "journal/LocalMigrations.h"
#include "journal/RunRecord.h"
#include "storage/Clock.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace dravo {

// The press's own journal: an SQLite file in the data folder, kept in WAL mode and
// versioned by its user_version, from which every earlier version is migrated. A file
// that is not a readable database is moved aside, never written over; a journal of a
// newer version is left as it is and not written to. Opening reads the file's header and
// list of tables alone; the whole file is checked apart (damageFound()), and a journal found
// damaged then is moved aside at the next opening.
//
// One object is one connection, used on the thread that opened it. Failures throw
// Exception with a message the status line shows.
class JournalDatabase
{
public:
    static constexpr int SchemaVersion = localJournalVersion;

    JournalDatabase(QString file, Clock clock = systemClock());
    ~JournalDatabase();
    JournalDatabase(const JournalDatabase &) = delete;
    JournalDatabase &operator=(const JournalDatabase &) = delete;

    // Opens for writing, creating or migrating the file. Returns a message for the status
    // line when the operator should know of something done or refused (a damaged file
    // moved aside, a newer journal left alone), else an empty text.
    QString openForWriting();
    // Opens an existing journal for reading only; false when there is none to read.
    bool openForReading();
    // Opens a journal the writer has opened already, to read and confirm what waits for the
    // shared journal: nothing is created, migrated or moved aside here.
    void openForSending();
    bool isWritable() const { return m_writable; }

    // The whole file read through and checked, on a connection of its own: what is found
    // damaged, in SQLite's words; an empty text when nothing is.
    QString damageFound();
    // Remembered beside the file, so that the next opening for writing checks it whole first
    // and moves it aside when the damage is still there.
    void markDamaged(const QString &found);

    // Sessions left open by a program that ended without closing them become interrupted;
    // each one's timeline ends at its record's last count.
    void closeInterruptedSessions();
    // Writes the record whole (replacing an earlier state of it) and adds the samples, in
    // one transaction, and queues its newest state for the shared journal.
    void save(const RunRecord &record, const QList<CountSample> &newSamples);

    // The reason the history gives a stop kept with a record; the record goes to the shared
    // journal again for it.
    void setStopReason(const QString &runId, const QDateTime &stopStarted, const QString &reason);

    QList<RunRecord> runsStartedBetween(const QDateTime &from, const QDateTime &to);
    QList<CountSample> samplesOf(const QString &runId);

    // No shared journal is named: nothing is queued for one from now on, and what was queued
    // before is dropped. The sessions written meanwhile stay this press's alone: a server
    // named later gets the sessions written from then on, not these.
    void keepNoQueueForServer();
    // The records whose newest state the shared journal has not confirmed, oldest first.
    QList<QString> queuedForServer();
    // What the shared journal is to get of a queued record: its newest state and the
    // timeline points after the last one confirmed.
    struct Sending
    {
        RunRecord record;
        QList<CountSample> newSamples;
        qint64 revision = 0;
    };
    Sending sending(const QString &runId);
    RunRecord record(const QString &runId);
    // The last session kept, whatever ended it; none in an empty journal.
    std::optional<RunRecord> lastSession();
    // The last session, with its rows, when it left its job begun and not done (whatever
    // ended it: the operator, the device, the program's close, a crash); none otherwise.
    std::optional<RunRecord> unfinishedJob();
    // The server has what was sent. A finished record leaves the queue, unless a newer
    // state of it was saved meanwhile.
    void confirmSent(const Sending &sent);

    // Folds the write-ahead log into the file, so that the file alone is the whole journal
    // (a copy of it is a backup), though other connections to it stay open.
    void foldWriteAheadLog();

    const QString &file() const { return m_file; }

private:
    void connect(bool readOnly);
    int userVersion();
    void migrate(int from);
    bool isNotADatabase();
    QString damageMark() const;
    void queueForServer(const QString &runId);
    QString moveAside();
    QList<RunRecord> runsWhere(const QString &condition, const QVariantList &values);
    QList<RunRecord> runsSelected(const QString &sql, const QVariantList &values);
    // The run's timeline points after the instant given (milliseconds since 1970).
    QList<CountSample> samplesAfter(const QString &runId, qint64 afterUtc);

    QString m_file;
    Clock m_clock;
    QString m_connectionName;
    QSqlDatabase m_db;
    bool m_writable = false;
    bool m_queueForServer = true;
};

} // namespace dravo
