#include "journal/SharedJournal.h"

#include "journal/JournalDatabase.h"
#include "journal/RecordColumns.h"
#include "journal/ServerSchema.h"
#include "textconv/Wording.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QUuid>
#include <QVariant>

#include <optional>

namespace dravo {

namespace {

// A value in a connection string, quoted so that spaces and quotes in it stay its own.
QString connectValue(QString value)
{
    value.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + value + u'\'';
}

qint64 milliseconds(std::chrono::seconds time)
{
    return std::chrono::milliseconds(time).count();
}

} // namespace

SharedJournal::SharedJournal(ServerSettings server, QString press)
    : m_server(std::move(server)), m_press(std::move(press)),
      m_connectionName(QStringLiteral("shared-journal-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

SharedJournal::~SharedJournal()
{
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

template <typename Work>
auto SharedJournal::closingOnFailure(Work work)
{
    try {
        return work();
    } catch (...) {
        // Whatever failed may have broken the connection; the next call makes a new one.
        // Closing it also drops a transaction left open.
        m_db.close();
        throw;
    }
}

void SharedJournal::connect()
{
    // A connection kept from an earlier call may have been dropped since (the server
    // restarted, the network failed); one that no longer answers is made anew.
    if (m_db.isOpen()) {
        if (QSqlQuery(m_db).exec(QStringLiteral("SELECT 1")))
            return;
        m_db.close();
    }
    // On Linux Qt's PostgreSQL driver is a package of its own, which may be missing: the
    // records wait in the local journal, and the status line says why once.
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        throw Unreachable(wording("SharedJournal", "Общий журнал: не установлен драйвер PostgreSQL для Qt (пакет libqt6sql6-psql); "
                                         "записи хранятся в журнале этого пресса"));
    if (!m_db.isValid())
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connectionName);
    m_db.setHostName(m_server.host);
    m_db.setPort(m_server.port);
    m_db.setDatabaseName(m_server.database);
    m_db.setUserName(m_server.user);
    m_db.setPassword(readServerPassword(m_server));
    // The server's notices (tables already there) are no news.
    const QString serverOptions =
        QStringLiteral("-c client_min_messages=warning -c statement_timeout=%1 -c lock_timeout=%2")
            .arg(milliseconds(StatementTimeout))
            .arg(milliseconds(LockTimeout));
    QStringList options = {QStringLiteral("connect_timeout=%1").arg(ConnectTimeout.count()),
                           QStringLiteral("sslmode=") + m_server.sslMode,
                           QStringLiteral("keepalives=1"), QStringLiteral("keepalives_idle=10"),
                           QStringLiteral("keepalives_interval=5"), QStringLiteral("keepalives_count=3"),
                           QStringLiteral("tcp_user_timeout=15000"),
                           QStringLiteral("options=") + connectValue(serverOptions)};
    if (!m_server.sslRootCert.isEmpty())
        options << QStringLiteral("sslrootcert=") + connectValue(m_server.sslRootCert);
    m_db.setConnectOptions(options.join(u';'));
    const bool opened = m_db.open();
    m_db.setPassword(QString());
    if (!opened)
        throw Unreachable(wording("SharedJournal", "Общий журнал: не подключиться к серверу %1 (%2)")
                              .arg(m_server.host, m_db.lastError().text().simplified()));
    closingOnFailure([&] { bringServerTablesUpToDate(m_db, m_server.host); });
}

int SharedJournal::sendQueued(JournalDatabase &local, Refused refused)
{
    int sent = 0;
    std::optional<Exception> refusal;
    for (const QString &id : local.queuedForServer()) {
        if (QThread::currentThread()->isInterruptionRequested())
            break;
        if (refused == Refused::Wait && m_refused.contains(id))
            continue;
        // A server out of reach or not answering holds every record back; one that
        // refuses a record holds back that one alone, which stays queued with the reason told.
        connect();
        try {
            const JournalDatabase::Sending sending = local.sending(id);
            closingOnFailure([&] { send(sending.record, sending.newSamples); });
            local.confirmSent(sending);
            m_refused.remove(id);
            ++sent;
        } catch (const Unanswered &) {
            throw;
        } catch (const Exception &e) {
            m_refused.insert(id);
            if (!refusal)
                refusal = e;
        }
    }
    if (refusal)
        throw *refusal;
    return sent;
}

void SharedJournal::send(const RunRecord &counted, const QList<CountSample> &samples)
{
    // The records of this data folder are this press's, also those counted before journal.ini
    // named it (under the computer's name): they go under the name it gives now.
    RunRecord record = counted;
    if (!m_press.isEmpty())
        record.press = m_press;
    if (!m_db.transaction())
        failOnServer(wording("SharedJournal", "не начать передачу"), m_db.lastError());
    if (finishedOnServer(record.id)) {
        // Sent again after its confirmation was lost: the server keeps it as it arrived
        // first, but for the reasons given to its stops since.
        sendStopReasons(record);
    } else {
        // A press's user adds rows, points and stops to an open session only: the record goes
        // as open with them, and ends last. A newer state replaces the server's while it is open.
        RunRecord open = record;
        open.end = SessionEnd::Open;
        QSqlQuery run(m_db);
        prepareOnServer(run, insertStatement(JournalStore::Server, runsTable()), wording("SharedJournal", "не передать запись"));
        bindValues(run, JournalStore::Server, runsTable(), open);
        execOnServer(run, wording("SharedJournal", "не передать запись"));
        sendParts(record, samples);
        if (record.end != SessionEnd::Open) {
            QSqlQuery end(m_db);
            prepareOnServer(end, QStringLiteral("UPDATE dravo_runs SET end_reason = ? WHERE id = ?"),
                            wording("SharedJournal", "не передать конец сеанса"));
            end.addBindValue(sessionEndKey(record.end));
            end.addBindValue(record.id);
            execOnServer(end, wording("SharedJournal", "не передать конец сеанса"));
        }
    }
    if (!m_db.commit())
        failOnServer(wording("SharedJournal", "сервер не подтвердил запись"), m_db.lastError());
}

bool SharedJournal::finishedOnServer(const QString &runId)
{
    QSqlQuery query(m_db);
    prepareOnServer(query, QStringLiteral("SELECT end_reason <> 'open' FROM dravo_runs WHERE id = ?"),
                    wording("SharedJournal", "не передать запись"));
    query.addBindValue(runId);
    execOnServer(query, wording("SharedJournal", "не передать запись"));
    return query.next() && query.value(0).toBool();
}

void SharedJournal::sendParts(const RunRecord &record, const QList<CountSample> &samples)
{
    QSqlQuery row(m_db);
    prepareOnServer(row, insertStatement(JournalStore::Server, rowsTable()),
                    wording("SharedJournal", "не передать строки направлений"));
    for (const RecordRow &used : usedRows(record)) {
        bindValues(row, JournalStore::Server, rowsTable(), used);
        execOnServer(row, wording("SharedJournal", "не передать строки направлений"));
    }
    clearUnusedRows(record);
    QSqlQuery sample(m_db);
    prepareOnServer(sample, insertStatement(JournalStore::Server, samplesTable()),
                    wording("SharedJournal", "не передать ход сеанса"));
    for (const CountSample &point : samples) {
        bindValues(sample, JournalStore::Server, samplesTable(), RecordPoint{record.id, point});
        execOnServer(sample, wording("SharedJournal", "не передать ход сеанса"));
    }
    QSqlQuery stop(m_db);
    prepareOnServer(stop, insertStatement(JournalStore::Server, stopsTable()), wording("SharedJournal", "не передать простои"));
    for (const PressStop &standing : record.stops) {
        bindValues(stop, JournalStore::Server, stopsTable(), RecordStop{record.id, standing});
        execOnServer(stop, wording("SharedJournal", "не передать простои"));
    }
}

void SharedJournal::clearUnusedRows(const RunRecord &record)
{
    const QString unusedRows = unusedRowsWhere(record);
    if (unusedRows.isEmpty())
        return;
    // Asked first: a row the window no longer uses is rare (the rows are locked while counting),
    // and a server whose rights are older than its tables lets a press read rows, not delete them.
    QSqlQuery kept(m_db);
    prepareOnServer(kept, QStringLiteral("SELECT EXISTS (SELECT FROM dravo_run_rows WHERE %1)").arg(unusedRows),
                    wording("SharedJournal", "не передать строки направлений"));
    kept.addBindValue(record.id);
    execOnServer(kept, wording("SharedJournal", "не передать строки направлений"));
    if (!kept.next() || !kept.value(0).toBool())
        return;
    QSqlQuery unused(m_db);
    prepareOnServer(unused, QStringLiteral("DELETE FROM dravo_run_rows WHERE ") + unusedRows,
                    wording("SharedJournal", "не передать строки направлений"));
    unused.addBindValue(record.id);
    execOnServer(unused, wording("SharedJournal", "не передать строки направлений"));
}

void SharedJournal::sendStopReasons(const RunRecord &record)
{
    // Only a reason that differs is written, so that the server's list of changes holds real ones.
    // A stop's start is found as it was written, from its milliseconds.
    QSqlQuery reason(m_db);
    prepareOnServer(reason,
                    QStringLiteral("UPDATE dravo_stops SET reason = ? WHERE run_id = ?"
                                   " AND started_at = to_timestamp(? / 1000.0) AND reason <> ?"),
                    wording("SharedJournal", "не передать причину простоя"));
    for (const PressStop &standing : record.stops) {
        const QString given = standing.reason.isNull() ? QStringLiteral("") : standing.reason;
        reason.addBindValue(given);
        reason.addBindValue(record.id);
        reason.addBindValue(standing.startedAt.toMSecsSinceEpoch());
        reason.addBindValue(given);
        execOnServer(reason, wording("SharedJournal", "не передать причину простоя"));
    }
}

QList<RunRecord> SharedJournal::runsStartedBetween(const QDateTime &from, const QDateTime &to, bool allPresses)
{
    connect();
    return closingOnFailure([&] {
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        const QString sql = QStringLiteral("SELECT %1 FROM dravo_runs WHERE started_at >= ?::timestamptz"
                                           " AND started_at < ?::timestamptz%2 ORDER BY started_at")
                                .arg(readColumns(JournalStore::Server, runsTable()),
                                     allPresses ? QString() : QStringLiteral(" AND press = ?"));
        prepareOnServer(query, sql, wording("SharedJournal", "не прочесть записи"));
        query.addBindValue(storedTime(from));
        query.addBindValue(storedTime(to));
        if (!allPresses)
            query.addBindValue(m_press);
        execOnServer(query, wording("SharedJournal", "не прочесть записи"));
        QList<RunRecord> runs;
        QHash<QString, qsizetype> listed;
        while (query.next()) {
            runs << readItem(JournalStore::Server, runsTable(), query);
            listed.insert(runs.last().id, runs.size() - 1);
        }
        // Each row from the rows' table, in its own place: a job goes on only with the same
        // destinations and quantities, and a packing list shares out by them.
        QSqlQuery rows(m_db);
        rows.setForwardOnly(true);
        prepareOnServer(rows,
                        QStringLiteral("SELECT %1 FROM dravo_run_rows WHERE run_id IN (SELECT id FROM dravo_runs"
                                       " WHERE started_at >= ?::timestamptz AND started_at < ?::timestamptz%2)")
                            .arg(readColumns(JournalStore::Server, rowsTable()),
                                 allPresses ? QString() : QStringLiteral(" AND press = ?")),
                        wording("SharedJournal", "не прочесть строки направлений"));
        rows.addBindValue(storedTime(from));
        rows.addBindValue(storedTime(to));
        if (!allPresses)
            rows.addBindValue(m_press);
        execOnServer(rows, wording("SharedJournal", "не прочесть строки направлений"));
        while (rows.next()) {
            const RecordRow row = readItem(JournalStore::Server, rowsTable(), rows);
            const auto run = listed.constFind(row.runId);
            if (run != listed.cend())
                placeRow(runs[*run], row);
        }
        QSqlQuery stops(m_db);
        stops.setForwardOnly(true);
        prepareOnServer(stops,
                        QStringLiteral("SELECT %1 FROM dravo_stops WHERE run_id IN (SELECT id FROM dravo_runs"
                                       " WHERE started_at >= ?::timestamptz AND started_at < ?::timestamptz%2)"
                                       " ORDER BY run_id, started_at")
                            .arg(readColumns(JournalStore::Server, stopsTable()),
                                 allPresses ? QString() : QStringLiteral(" AND press = ?")),
                        wording("SharedJournal", "не прочесть простои"));
        stops.addBindValue(storedTime(from));
        stops.addBindValue(storedTime(to));
        if (!allPresses)
            stops.addBindValue(m_press);
        execOnServer(stops, wording("SharedJournal", "не прочесть простои"));
        while (stops.next()) {
            const RecordStop stop = readItem(JournalStore::Server, stopsTable(), stops);
            const auto run = listed.constFind(stop.runId);
            if (run != listed.cend())
                runs[*run].stops << stop.stop;
        }
        return runs;
    });
}

QList<SharedJournal::PressNow> SharedJournal::pressesNow()
{
    connect();
    return closingOnFailure([&] {
        const QString latest = latestSessionPerPressSql();
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        prepareOnServer(query,
                        QStringLiteral("SELECT %1, floor(extract(epoch FROM now() - updated_at))::bigint"
                                       " FROM (%2) AS latest ORDER BY press")
                            .arg(readColumns(JournalStore::Server, runsTable()), latest),
                        wording("SharedJournal", "не прочесть, что делают машины"));
        execOnServer(query, wording("SharedJournal", "не прочесть, что делают машины"));
        QList<PressNow> presses;
        QHash<QString, qsizetype> listed;
        const int ageColumn = query.record().count() - 1;
        while (query.next()) {
            presses << PressNow{readItem(JournalStore::Server, runsTable(), query), query.value(ageColumn).toLongLong(), {}};
            listed.insert(presses.last().session.id, presses.size() - 1);
        }
        QSqlQuery rows(m_db);
        rows.setForwardOnly(true);
        prepareOnServer(rows,
                        QStringLiteral("SELECT %1 FROM dravo_run_rows WHERE run_id IN (SELECT id FROM (%2) AS latest)")
                            .arg(readColumns(JournalStore::Server, rowsTable()), latest),
                        wording("SharedJournal", "не прочесть строки направлений"));
        execOnServer(rows, wording("SharedJournal", "не прочесть строки направлений"));
        while (rows.next()) {
            const RecordRow row = readItem(JournalStore::Server, rowsTable(), rows);
            const auto press = listed.constFind(row.runId);
            if (press != listed.cend())
                placeRow(presses[*press].session, row);
        }
        return presses;
    });
}

QString SharedJournal::latestSessionPerPressSql()
{
    // The presses, each found as the next name after the last in the (press, started_at)
    // index, then each one's newest start read off the same index backwards.
    return QStringLiteral(
        "WITH RECURSIVE presses (press) AS ("
        " (SELECT press FROM dravo_runs ORDER BY press LIMIT 1)"
        " UNION ALL SELECT (SELECT r.press FROM dravo_runs AS r WHERE r.press > p.press ORDER BY r.press LIMIT 1)"
        "  FROM presses AS p WHERE p.press IS NOT NULL)"
        " SELECT newest.* FROM presses AS p CROSS JOIN LATERAL"
        " (SELECT * FROM dravo_runs AS r WHERE r.press = p.press ORDER BY r.started_at DESC LIMIT 1) AS newest");
}

QSqlDatabase &SharedJournal::connection()
{
    connect();
    return m_db;
}

QList<CountSample> SharedJournal::samplesOf(const QString &runId)
{
    connect();
    return closingOnFailure([&] {
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        prepareOnServer(query,
                        QStringLiteral("SELECT %1 FROM dravo_samples WHERE run_id = ? ORDER BY at")
                            .arg(readColumns(JournalStore::Server, samplesTable())),
                        wording("SharedJournal", "не прочесть ход сеанса"));
        query.addBindValue(runId);
        execOnServer(query, wording("SharedJournal", "не прочесть ход сеанса"));
        QList<CountSample> samples;
        while (query.next())
            samples << readItem(JournalStore::Server, samplesTable(), query).sample;
        return samples;
    });
}

} // namespace dravo
