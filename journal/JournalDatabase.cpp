/*
 * Keeps session records in one SQLite file, together with a queue of those still due to the shared
 * journal. One of the three open methods has to come first: for writing, which also replaces a
 * damaged file and brings the schema up to date, for reading, or for sending. Changes that belong
 * together share a transaction that is rolled back on an exception, and a change to a record is
 * queued in the same one. Sending goes from queuedForServer() through sending() to confirmSent(),
 * with a revision number telling whether the record changed meanwhile.
 */
#include "journal/JournalDatabase.h"

#include "journal/LocalSql.h"
#include "journal/RecordColumns.h"
#include "journal/StartUpSql.h"
#include "textconv/Exception.h"
#include "textconv/FigureText.h"
#include "textconv/Wording.h"

#include <QFile>
#include <QHash>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include <limits>

namespace dravo {

namespace {

// SQLite's own error numbers for a file that is no database, or a damaged one.
const QString notADatabase = QStringLiteral("26");
const QString corrupt = QStringLiteral("11");

} // namespace

// Qt registers connections by name for the whole process, so a fresh UUID lets several objects
// hold the same file open at once. The file itself is not touched until one of the open methods
// calls connect().
JournalDatabase::JournalDatabase(QString file, Clock clock)
    : m_file(std::move(file)), m_clock(std::move(clock)),
      m_connectionName(QStringLiteral("journal-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

JournalDatabase::~JournalDatabase()
{
    m_db.close();
    // The member's handle is let go before removeDatabase(), because Qt expects no QSqlDatabase to
    // refer to a connection being removed.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

void JournalDatabase::connect(bool readOnly)
{
    // May be called again on one object, as openForWriting() does after moving a damaged file
    // aside: the old connection is closed and addDatabase() puts a new one under the same name.
    // Opened for writing, SQLite creates a missing file; opened read-only, it does not.
    m_db.close();
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_db.setDatabaseName(m_file);
    // A lock held by another program makes a write fail soon and be tried again later.
    m_db.setConnectOptions(readOnly ? QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=1000")
                                    : QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
    if (!m_db.open())
        failLocal(wording("JournalDatabase", "файл %1 не открывается").arg(m_file), m_db.lastError());
}

// SQLite gives 0 for a file in which the number was never set, so a brand-new journal reads as
// version 0 and migrate() runs every step on it.
int JournalDatabase::userVersion()
{
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        failLocal(wording("JournalDatabase", "не прочесть версию файла"), query.lastError());
    return query.value(0).toInt();
}

bool JournalDatabase::isNotADatabase()
{
    // Its header and its list of tables, not every page: a start costs the same on a
    // journal of years. What else may be damaged the whole check finds after the opening.
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        // Just these two codes count as damage. Any other failure, such as a lock held by another
        // program, goes to failLocal(), so that a sound file that is merely busy is not moved
        // aside.
        const QString code = query.lastError().nativeErrorCode();
        if (code == notADatabase || code == corrupt)
            return true;
        failLocal(wording("JournalDatabase", "файл %1 не читается").arg(m_file), query.lastError());
    }
    return false;
}

// Returns the first line of what SQLite complains of, or an empty text when the file passes. It
// reads through the whole database, so its cost grows with the journal; openForWriting() calls it
// only when a mark was left.
QString JournalDatabase::damageFound()
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("PRAGMA quick_check"))) {
        const QString code = query.lastError().nativeErrorCode();
        if (code == notADatabase || code == corrupt)
            return query.lastError().databaseText();
        failLocal(wording("JournalDatabase", "файл %1 не читается").arg(m_file), query.lastError());
    }
    // No row at all is not an "ok", so it is reported as damage.
    if (!query.next())
        return wording("JournalDatabase", "проверка не дала ответа");
    const QString first = query.value(0).toString();
    return first == QLatin1String("ok") ? QString() : first;
}

QString JournalDatabase::damageMark() const
{
    return m_file + QStringLiteral(".damaged");
}

// openForWriting() goes by the existence of this file, not by its text, which is there for people
// to read. An earlier mark is overwritten.
void JournalDatabase::markDamaged(const QString &found)
{
    QFile mark(damageMark());
    // flush() pushes the text out of QFile's buffer here, where a full disk can still be reported;
    // in the destructor the error would go unseen.
    if (!mark.open(QIODevice::WriteOnly | QIODevice::Truncate) || mark.write(found.toUtf8() + '\n') < 0 || !mark.flush())
        throw Exception(wording("JournalDatabase", "Журнал тиражей: не записать отметку о повреждении %1 (%2)")
                            .arg(damageMark(), mark.errorString()));
}

QString JournalDatabase::moveAside()
{
    // Closed before the rename, since an open file cannot be renamed on every platform and SQLite
    // must not go on writing to it under its new name.
    m_db.close();
    // QFile::rename() does not overwrite, so if this name is already taken the exception below is
    // thrown and the earlier file stays as it was.
    const QString aside = m_file + QStringLiteral(".broken-") + m_clock().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (!QFile::rename(m_file, aside))
        throw Exception(wording("JournalDatabase", "Журнал тиражей %1 поврежден и не может быть отложен; записи не ведутся").arg(m_file));
    // What SQLite kept beside the damaged file belongs to it, not to the new journal.
    for (const char *suffix : {"-wal", "-shm", ".damaged"})
        QFile::rename(m_file + QLatin1String(suffix), aside + QLatin1String(suffix));
    return aside;
}

QString JournalDatabase::openForWriting()
{
    // Set again only at the very end, so a throw on the way or a file of a newer version leaves
    // the object marked as not writable.
    m_writable = false;
    QString notice;
    connect(false);
    const bool foundDamagedBefore = QFileInfo::exists(damageMark());
    // A damage the last start's check found is looked at again, whole, before anything is
    // written: a journal that still fails it is moved aside as one that is no database.
    const bool damaged = isNotADatabase() || (foundDamagedBefore && !damageFound().isEmpty());
    // The mark is there but the file has just passed the whole check, so the mark goes; left in
    // place, it would cost each later start another full check.
    if (!damaged && foundDamagedBefore)
        QFile::remove(damageMark());
    if (damaged) {
        // After the move nothing stands at m_file, so connecting again creates an empty journal
        // there, which the steps below fill with the current schema.
        const QString aside = moveAside();
        connect(false);
        notice = wording("JournalDatabase", "Журнал тиражей не читался и отложен как %1; начат новый журнал")
                     .arg(QFileInfo(aside).fileName());
    }
    const int version = userVersion();
    // A schema from a newer program is left untouched. The text comes back by the same way as the
    // notice of a replaced file, but here the connection is closed and m_writable stays false.
    if (version > SchemaVersion) {
        m_db.close();
        return wording("JournalDatabase", "Журнал тиражей %1 записан более новой версией программы (версия %2); записи в него не ведутся")
            .arg(m_file)
            .arg(version);
    }
    // In WAL mode readers on other connections go on while this one writes, which the check and
    // the sender rely on. It is set ahead of migrate() because SQLite cannot switch to WAL inside
    // a transaction. The file remembers this mode, whereas synchronous holds for this connection
    // alone.
    execLocal(m_db, QStringLiteral("PRAGMA journal_mode=WAL"), wording("JournalDatabase", "не включить режим WAL"));
    // Every commit on the disk: a power cut costs at most the writes since the last one.
    execLocal(m_db, QStringLiteral("PRAGMA synchronous=FULL"), wording("JournalDatabase", "не настроить запись"));
    migrate(version);
    m_writable = true;
    return notice;
}

bool JournalDatabase::openForReading()
{
    // Tested first, so that a journal not yet created is a plain false and not an error from the
    // read-only open.
    if (!QFileInfo::exists(m_file))
        return false;
    connect(true);
    // An older schema is accepted here without being migrated, so queries made after this may meet
    // a file below SchemaVersion. Version 0, a file with no schema yet, is refused.
    return userVersion() >= 1 && userVersion() <= SchemaVersion;
}

void JournalDatabase::openForSending()
{
    m_writable = false;
    connect(false);
    const int version = userVersion();
    // Sending both reads and updates the queue but never migrates, so only the exact version will
    // do; bringing the file up to date is left to openForWriting().
    if (version != SchemaVersion)
        throw Exception(
            wording("JournalDatabase", "Журнал тиражей %1: версия файла %2 вместо %3; записи не передаются в общий журнал")
                .arg(m_file)
                .arg(version)
                .arg(SchemaVersion));
    m_writable = true;
}

void JournalDatabase::migrate(int from)
{
    // Each step commits together with its own version number. Should step 3 fail, the file stays
    // whole at version 2, and the next opening goes on from step 3.
    for (int version = from + 1; version <= SchemaVersion; ++version) {
        if (!m_db.transaction())
            failLocal(wording("JournalDatabase", "не начать обновление"), m_db.lastError());
        try {
            migrateLocalJournalTo(m_db, version);
            execLocal(m_db, QStringLiteral("PRAGMA user_version=%1").arg(version),
                      wording("JournalDatabase", "не записать версию"));
            if (!m_db.commit())
                failLocal(wording("JournalDatabase", "не завершить обновление"), m_db.lastError());
        } catch (...) {
            m_db.rollback();
            throw;
        }
    }
}

// Marks sessions still stored as open as interrupted. It has to run before the present session
// saves its own record, which would otherwise be closed along with them.
void JournalDatabase::closeInterruptedSessions()
{
    if (!m_db.transaction())
        failLocal(wording("JournalDatabase", "не начать запись"), m_db.lastError());
    try {
        // The queueing and the timelines both pick sessions by this key, so they come before the
        // update that replaces it; after it they would find none.
        const QString open = sessionEndKey(SessionEnd::Open);
        if (m_queueForServer) {
            QSqlQuery queue(m_db);
            prepareLocal(queue, queueSessionsEndedAsSql(), wording("JournalDatabase", "не поставить прерванные записи в очередь"));
            queue.addBindValue(m_clock().toMSecsSinceEpoch());
            queue.addBindValue(open);
            execLocal(queue, wording("JournalDatabase", "не поставить прерванные записи в очередь"));
        }
        endTimelinesAtRecords(m_db, open);
        QSqlQuery mark(m_db);
        prepareLocal(mark, markSessionsEndedAsSql(), wording("JournalDatabase", "не отметить прерванные записи"));
        mark.addBindValue(sessionEndKey(SessionEnd::Interrupted));
        mark.addBindValue(open);
        execLocal(mark, wording("JournalDatabase", "не отметить прерванные записи"));
        if (!m_db.commit())
            failLocal(wording("JournalDatabase", "не завершить запись"), m_db.lastError());
    } catch (...) {
        m_db.rollback();
        throw;
    }
}

// Takes the whole present state of the record but only the samples not handed over before. Either
// all of it is kept or, on any exception, none, so the caller can save the same state again.
void JournalDatabase::save(const RunRecord &record, const QList<CountSample> &newSamples)
{
    if (!m_db.transaction())
        failLocal(wording("JournalDatabase", "не начать запись"), m_db.lastError());
    try {
        QSqlQuery run(m_db);
        prepareLocal(run, insertStatement(JournalStore::Local, runsTable()), wording("JournalDatabase", "не записать сеанс"));
        bindValues(run, JournalStore::Local, runsTable(), record);
        execLocal(run, wording("JournalDatabase", "не записать сеанс"));
        QSqlQuery row(m_db);
        prepareLocal(row, insertStatement(JournalStore::Local, rowsTable()),
                     wording("JournalDatabase", "не записать строку направлений"));
        // One prepared statement serves every row; only the bound values change from row to row.
        // The samples and stops below work the same way.
        for (const RecordRow &used : usedRows(record)) {
            bindValues(row, JournalStore::Local, rowsTable(), used);
            execLocal(row, wording("JournalDatabase", "не записать строку направлений"));
        }
        // Rows kept by an earlier save that the record no longer uses are deleted, or a later read
        // would put them back into it. An empty condition means there is nothing to delete, and a
        // bare WHERE would not be valid SQL.
        if (const QString unusedRows = unusedRowsWhere(record); !unusedRows.isEmpty()) {
            QSqlQuery unused(m_db);
            prepareLocal(unused, QStringLiteral("DELETE FROM run_rows WHERE ") + unusedRows,
                         wording("JournalDatabase", "не записать строку направлений"));
            // The condition text must hold exactly one placeholder, the run's id.
            unused.addBindValue(record.id);
            execLocal(unused, wording("JournalDatabase", "не записать строку направлений"));
        }
        QSqlQuery sample(m_db);
        prepareLocal(sample, insertStatement(JournalStore::Local, samplesTable()),
                     wording("JournalDatabase", "не записать точку хода"));
        for (const CountSample &point : newSamples) {
            bindValues(sample, JournalStore::Local, samplesTable(), RecordPoint{record.id, point});
            execLocal(sample, wording("JournalDatabase", "не записать точку хода"));
        }
        // A stop already kept keeps the reason given to it since.
        QSqlQuery stop(m_db);
        prepareLocal(stop, insertStatement(JournalStore::Local, stopsTable()), wording("JournalDatabase", "не записать простой"));
        for (const PressStop &standing : record.stops) {
            bindValues(stop, JournalStore::Local, stopsTable(), RecordStop{record.id, standing});
            execLocal(stop, wording("JournalDatabase", "не записать простой"));
        }
        // Queued within the same transaction, so a saved change cannot be missing from the queue,
        // nor a queued one from the journal.
        queueForServer(record.id);
        if (!m_db.commit())
            failLocal(wording("JournalDatabase", "не завершить запись"), m_db.lastError());
    } catch (...) {
        m_db.rollback();
        throw;
    }
}

// Starts no transaction of its own: callers run it inside the one that changes the record.
void JournalDatabase::queueForServer(const QString &runId)
{
    if (!m_queueForServer)
        return;
    QSqlQuery queue(m_db);
    // A record already queued keeps its row and its queued_utc, and so its place in the order of
    // sending; only its revision rises. With revision and sent_revision both at 4, another save
    // makes it 5, and 5 > 4 makes the record due again.
    prepareLocal(queue,
                 QStringLiteral("INSERT INTO server_outbox (run_id, queued_utc) VALUES (?, ?)"
                                " ON CONFLICT (run_id) DO UPDATE SET revision = revision + 1"),
                 wording("JournalDatabase", "не поставить запись в очередь"));
    queue.addBindValue(runId);
    queue.addBindValue(m_clock().toMSecsSinceEpoch());
    execLocal(queue, wording("JournalDatabase", "не поставить запись в очередь"));
}

void JournalDatabase::setStopReason(const QString &runId, const QDateTime &stopStarted, const QString &reason)
{
    if (!m_db.transaction())
        failLocal(wording("JournalDatabase", "не начать запись"), m_db.lastError());
    try {
        QSqlQuery update(m_db);
        prepareLocal(update, QStringLiteral("UPDATE stops SET reason = ? WHERE run_id = ? AND started_utc = ?"),
                     wording("JournalDatabase", "не записать причину простоя"));
        update.addBindValue(reason);
        update.addBindValue(runId);
        update.addBindValue(stopStarted.toMSecsSinceEpoch());
        execLocal(update, wording("JournalDatabase", "не записать причину простоя"));
        // The stop is found by its start to the millisecond, so it must have been saved before
        // with that very time. No match throws, and the rollback leaves the queue as it was.
        if (update.numRowsAffected() != 1)
            throw Exception(wording("JournalDatabase", "Журнал тиражей: нет простоя %1 в записи %2")
                                .arg(dayText(stopStarted.date()) + u' ' + secondText(stopStarted.time()), runId));
        queueForServer(runId);
        if (!m_db.commit())
            failLocal(wording("JournalDatabase", "не завершить запись"), m_db.lastError());
    } catch (...) {
        m_db.rollback();
        throw;
    }
}

QList<RunRecord> JournalDatabase::runsWhere(const QString &condition, const QVariantList &values)
{
    // The condition becomes part of the SQL text, so it has to be fixed text with a placeholder
    // for each value. The records come back without their rows and stops, which callers add where
    // they need them.
    return runsSelected(QStringLiteral("SELECT %1 FROM runs WHERE %2 ORDER BY started_utc")
                            .arg(readColumns(JournalStore::Local, runsTable()), condition),
                        values);
}

QList<RunRecord> JournalDatabase::runsSelected(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    prepareLocal(query, sql, wording("JournalDatabase", "не прочесть сеансы"));
    // Values are bound by position, so their order must be that of the placeholders in the SQL.
    for (const QVariant &value : values)
        query.addBindValue(value);
    execLocal(query, wording("JournalDatabase", "не прочесть сеансы"));
    QList<RunRecord> runs;
    while (query.next())
        runs << readItem(JournalStore::Local, runsTable(), query);
    return runs;
}

QList<RunRecord> JournalDatabase::runsStartedBetween(const QDateTime &from, const QDateTime &to)
{
    // The end is left out, so that adjoining periods list a session once: one started exactly at
    // `to` belongs to the next period. The same condition selects the sessions, their rows and
    // their stops.
    const QString started = QStringLiteral("started_utc >= ? AND started_utc < ?");
    const QVariantList range = {from.toMSecsSinceEpoch(), to.toMSecsSinceEpoch()};
    QList<RunRecord> runs = runsWhere(started, range);
    // Each row from the rows' table, in its own place: a job goes on only with the same
    // destinations and quantities, and a packing list shares out by them.
    QHash<QString, qsizetype> listed;
    // Maps each id to its index in `runs`. The indexes hold because the list is neither sorted nor
    // resized after this.
    for (qsizetype i = 0; i < runs.size(); ++i)
        listed.insert(runs[i].id, i);
    QSqlQuery rows(m_db);
    rows.setForwardOnly(true);
    prepareLocal(rows,
                 QStringLiteral("SELECT %1 FROM run_rows WHERE run_id IN (SELECT id FROM runs WHERE %2)")
                     .arg(readColumns(JournalStore::Local, rowsTable()), started),
                 wording("JournalDatabase", "не прочесть строки направлений"));
    for (const QVariant &value : range)
        rows.addBindValue(value);
    execLocal(rows, wording("JournalDatabase", "не прочесть строки направлений"));
    while (rows.next()) {
        const RecordRow row = readItem(JournalStore::Local, rowsTable(), rows);
        const auto run = listed.constFind(row.runId);
        // The three queries do not share a transaction, so another connection may add a session
        // between them; a row whose session is not in the list is passed over.
        if (run != listed.cend())
            placeRow(runs[*run], row);
    }
    QSqlQuery stops(m_db);
    stops.setForwardOnly(true);
    prepareLocal(stops,
                 QStringLiteral("SELECT %1 FROM stops WHERE run_id IN (SELECT id FROM runs WHERE %2)"
                                " ORDER BY run_id, started_utc")
                     .arg(readColumns(JournalStore::Local, stopsTable()), started),
                 wording("JournalDatabase", "не прочесть простои"));
    for (const QVariant &value : range)
        stops.addBindValue(value);
    execLocal(stops, wording("JournalDatabase", "не прочесть простои"));
    while (stops.next()) {
        const RecordStop stop = readItem(JournalStore::Local, stopsTable(), stops);
        const auto run = listed.constFind(stop.runId);
        // The query sorts by start within each run, so appending keeps every record's stops in
        // time order.
        if (run != listed.cend())
            runs[*run].stops << stop.stop;
    }
    return runs;
}

// Gives one record complete with its rows and stops, and throws when the id is unknown. sending()
// calls it inside its own transaction, so it must not begin another.
RunRecord JournalDatabase::record(const QString &runId)
{
    const QList<RunRecord> found = runsSelected(sessionSql(), {runId});
    if (found.isEmpty())
        throw Exception(wording("JournalDatabase", "Журнал тиражей: нет записи %1").arg(runId));
    RunRecord record = found.first();
    QSqlQuery rows(m_db);
    rows.setForwardOnly(true);
    prepareLocal(rows,
                 QStringLiteral("SELECT %1 FROM run_rows WHERE run_id = ? ORDER BY row")
                     .arg(readColumns(JournalStore::Local, rowsTable())),
                 wording("JournalDatabase", "не прочесть строки направлений"));
    rows.addBindValue(runId);
    execLocal(rows, wording("JournalDatabase", "не прочесть строки направлений"));
    while (rows.next())
        placeRow(record, readItem(JournalStore::Local, rowsTable(), rows));
    QSqlQuery stops(m_db);
    stops.setForwardOnly(true);
    prepareLocal(stops,
                 QStringLiteral("SELECT %1 FROM stops WHERE run_id = ? ORDER BY started_utc")
                     .arg(readColumns(JournalStore::Local, stopsTable())),
                 wording("JournalDatabase", "не прочесть простои"));
    stops.addBindValue(runId);
    execLocal(stops, wording("JournalDatabase", "не прочесть простои"));
    while (stops.next())
        record.stops << readItem(JournalStore::Local, stopsTable(), stops).stop;
    return record;
}

// Fills in what the session query selects and adds no rows or stops; unfinishedJob() reads the
// record again through record() for those.
std::optional<RunRecord> JournalDatabase::lastSession()
{
    const QList<RunRecord> last = runsSelected(lastSessionSql(), {});
    if (last.isEmpty())
        return std::nullopt;
    return last.first();
}

std::optional<RunRecord> JournalDatabase::unfinishedJob()
{
    const auto last = lastSession();
    if (!last)
        return std::nullopt;
    const RunRecord &session = *last;
    const auto &count = session.numbers.countAtEnd;
    const auto &remaining = session.numbers.remaining;
    // Begun and not done: some of the run counted, some still to go.
    if (session.end == SessionEnd::Open || !count || *count <= 0 || !remaining || *remaining <= 0)
        return std::nullopt;
    return record(session.id);
}

QList<CountSample> JournalDatabase::samplesOf(const QString &runId)
{
    // The smallest possible time stands for "from the beginning", as the query asks for points
    // strictly later than it.
    return samplesAfter(runId, std::numeric_limits<qint64>::min());
}

QList<CountSample> JournalDatabase::samplesAfter(const QString &runId, qint64 afterUtc)
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    prepareLocal(query,
                 QStringLiteral("SELECT %1 FROM samples WHERE run_id = ? AND at_utc > ? ORDER BY at_utc")
                     .arg(readColumns(JournalStore::Local, samplesTable())),
                 wording("JournalDatabase", "не прочесть ход сеанса"));
    query.addBindValue(runId);
    query.addBindValue(afterUtc);
    execLocal(query, wording("JournalDatabase", "не прочесть ход сеанса"));
    QList<CountSample> samples;
    while (query.next())
        samples << readItem(JournalStore::Local, samplesTable(), query).sample;
    return samples;
}

void JournalDatabase::keepNoQueueForServer()
{
    // From here on save(), setStopReason() and closeInterruptedSessions() queue nothing, so this
    // is called before them when there is no server to send to.
    m_queueForServer = false;
    // Written only when there is something to drop: a write costs a start a sync of the disk.
    QSqlQuery queued(m_db);
    if (!queued.exec(QStringLiteral("SELECT EXISTS (SELECT 1 FROM server_outbox)")) || !queued.next())
        failLocal(wording("JournalDatabase", "не прочесть очередь"), queued.lastError());
    if (queued.value(0).toBool())
        execLocal(m_db, QStringLiteral("DELETE FROM server_outbox"), wording("JournalDatabase", "не очистить очередь"));
}

QList<QString> JournalDatabase::queuedForServer()
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    // A session that is still open keeps its row after being sent, with both revisions equal; the
    // comparison leaves it out until it changes again. The id settles the order between equal
    // times.
    if (!query.exec(QStringLiteral("SELECT run_id FROM server_outbox WHERE revision > sent_revision"
                                   " ORDER BY queued_utc, run_id")))
        failLocal(wording("JournalDatabase", "не прочесть очередь"), query.lastError());
    QList<QString> ids;
    while (query.next())
        ids << query.value(0).toString();
    return ids;
}

JournalDatabase::Sending JournalDatabase::sending(const QString &runId)
{
    // One read transaction: the state and the points are of one moment.
    if (!m_db.transaction())
        failLocal(wording("JournalDatabase", "не начать чтение"), m_db.lastError());
    try {
        QSqlQuery queued(m_db);
        prepareLocal(queued, QStringLiteral("SELECT revision, samples_sent_utc FROM server_outbox WHERE run_id = ?"),
                     wording("JournalDatabase", "не прочесть очередь"));
        queued.addBindValue(runId);
        execLocal(queued, wording("JournalDatabase", "не прочесть очередь"));
        Sending sending;
        // Stays at the smallest time, which means every point is sent, when the record has no
        // queue row or no point of it was confirmed before.
        qint64 samplesSent = std::numeric_limits<qint64>::min();
        if (queued.next()) {
            // Read along with the state it belongs to, since confirmSent() must settle exactly
            // this revision and not one saved later.
            sending.revision = queued.value(0).toLongLong();
            if (!queued.value(1).isNull())
                samplesSent = queued.value(1).toLongLong();
        }
        queued.finish();
        sending.record = record(runId);
        sending.newSamples = samplesAfter(runId, samplesSent);
        m_db.commit();
        return sending;
    } catch (...) {
        m_db.rollback();
        throw;
    }
}

void JournalDatabase::confirmSent(const Sending &sent)
{
    // The points sent are in time order, all after those confirmed before.
    const QVariant lastPoint =
        sent.newSamples.isEmpty() ? QVariant() : QVariant(sent.newSamples.last().at.toMSecsSinceEpoch());
    QSqlQuery confirm(m_db);
    // If revision 4 was sent while a save raised the row to 5, sent_revision becomes 4 and the
    // record is still due. max() keeps a late confirmation from lowering the number, and
    // coalesce() keeps the old point time when no points were sent.
    prepareLocal(confirm,
                 QStringLiteral("UPDATE server_outbox SET sent_revision = max(sent_revision, ?),"
                                " samples_sent_utc = coalesce(?, samples_sent_utc) WHERE run_id = ?"),
                 wording("JournalDatabase", "не отметить отправленную запись"));
    confirm.addBindValue(sent.revision);
    confirm.addBindValue(lastPoint);
    confirm.addBindValue(sent.record.id);
    execLocal(confirm, wording("JournalDatabase", "не отметить отправленную запись"));
    // The row of an open session stays, because it remembers how far its points were sent; without
    // it the next sending would carry all of them again.
    if (sent.record.end == SessionEnd::Open)
        return;
    QSqlQuery done(m_db);
    // The revision is compared once more, so a record changed during the sending keeps its row:
    // with 4 sent and 5 stored, nothing is deleted.
    prepareLocal(done, QStringLiteral("DELETE FROM server_outbox WHERE run_id = ? AND revision = ?"),
                 wording("JournalDatabase", "не отметить отправленную запись"));
    done.addBindValue(sent.record.id);
    done.addBindValue(sent.revision);
    execLocal(done, wording("JournalDatabase", "не отметить отправленную запись"));
}

// Copies the log into the main file and cuts the log to zero length, so that the file alone holds
// the journal. If a reader prevents it nothing is lost: the records stay in the -wal file, which
// SQLite reads together with the main one.
void JournalDatabase::foldWriteAheadLog()
{
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")) || !query.next())
        failLocal(wording("JournalDatabase", "не перенести записи в файл %1").arg(m_file), query.lastError());
    // Its first column is 1 when a reader in the middle of a read kept it from finishing.
    if (query.value(0).toInt() != 0)
        throw Exception(wording("JournalDatabase", "Журнал тиражей: файл %1 занят чтением, записи остались в %1-wal").arg(m_file));
}

} // namespace dravo
