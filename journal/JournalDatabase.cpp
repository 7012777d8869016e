#include "journal/JournalDatabase.h"

#include "journal/StoredRecord.h"

#include "textconv/Exception.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

namespace {

// SQLite's own error numbers for a file that is no database, or a damaged one.
const QString notADatabase = QStringLiteral("26");
const QString corrupt = QStringLiteral("11");

// Each step takes the journal from one version to the next; a journal of any earlier
// version goes through the steps after it.
const QList<QStringList> migrationSteps = {
    // 1: the sessions, their destination rows and their timelines.
    {
        QStringLiteral("CREATE TABLE runs ("
                       " id TEXT PRIMARY KEY, press TEXT NOT NULL,"
                       " started_at TEXT NOT NULL, started_utc INTEGER NOT NULL,"
                       " ended_at TEXT NOT NULL, ended_utc INTEGER NOT NULL, end_reason TEXT NOT NULL,"
                       " port TEXT NOT NULL, device TEXT NOT NULL,"
                       " run_text TEXT NOT NULL, run INTEGER, bundle_size TEXT NOT NULL, format TEXT NOT NULL,"
                       " count_start_text TEXT NOT NULL, count_start INTEGER,"
                       " count_end_text TEXT NOT NULL, count_end INTEGER,"
                       " linear_text TEXT NOT NULL, linear REAL, square_text TEXT NOT NULL, square REAL,"
                       " remaining_text TEXT NOT NULL, remaining INTEGER,"
                       " destinations TEXT NOT NULL, total_text TEXT NOT NULL, difference_text TEXT NOT NULL,"
                       " device_errors INTEGER NOT NULL)"),
        QStringLiteral("CREATE INDEX runs_by_start ON runs (started_utc)"),
        QStringLiteral("CREATE TABLE run_rows ("
                       " run_id TEXT NOT NULL, row INTEGER NOT NULL, name TEXT NOT NULL,"
                       " quantity TEXT NOT NULL, done INTEGER NOT NULL, PRIMARY KEY (run_id, row))"),
        QStringLiteral("CREATE TABLE samples ("
                       " run_id TEXT NOT NULL, at TEXT NOT NULL, at_utc INTEGER NOT NULL,"
                       " count INTEGER NOT NULL, linear REAL NOT NULL, PRIMARY KEY (run_id, at_utc))"),
    },
    // 2: the records the shared journal has yet to confirm; those already finished wait too.
    {
        QStringLiteral("CREATE TABLE server_outbox (run_id TEXT PRIMARY KEY, queued_utc INTEGER NOT NULL)"),
        QStringLiteral("INSERT INTO server_outbox SELECT id, ended_utc FROM runs WHERE end_reason <> 'open'"),
    },
};

[[noreturn]] void fail(const QString &what, const QSqlError &error)
{
    throw Exception(QStringLiteral("Журнал тиражей: %1 (%2)").arg(what, error.text().trimmed()));
}

void exec(QSqlQuery &query, const QString &what)
{
    if (!query.exec())
        fail(what, query.lastError());
}

void exec(QSqlDatabase &db, const QString &sql, const QString &what)
{
    QSqlQuery query(db);
    if (!query.exec(sql))
        fail(what, query.lastError());
}

} // namespace

JournalDatabase::JournalDatabase(QString file, Clock clock)
    : m_file(std::move(file)), m_clock(std::move(clock)),
      m_connectionName(QStringLiteral("journal-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

JournalDatabase::~JournalDatabase()
{
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

void JournalDatabase::connect(bool readOnly)
{
    m_db.close();
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_db.setDatabaseName(m_file);
    // A lock held by another program makes a write fail soon and be tried again later.
    m_db.setConnectOptions(readOnly ? QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=1000")
                                    : QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
    if (!m_db.open())
        fail(QStringLiteral("файл %1 не открывается").arg(m_file), m_db.lastError());
}

int JournalDatabase::userVersion()
{
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        fail(QStringLiteral("не прочесть версию файла"), query.lastError());
    return query.value(0).toInt();
}

bool JournalDatabase::isNotADatabase()
{
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("PRAGMA quick_check"))) {
        const QString code = query.lastError().nativeErrorCode();
        if (code == notADatabase || code == corrupt)
            return true;
        fail(QStringLiteral("файл %1 не читается").arg(m_file), query.lastError());
    }
    return !query.next() || query.value(0).toString() != QLatin1String("ok");
}

QString JournalDatabase::moveAside()
{
    m_db.close();
    const QString aside = m_file + QStringLiteral(".broken-") + m_clock().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (!QFile::rename(m_file, aside))
        throw Exception(QStringLiteral("Журнал тиражей %1 поврежден и не может быть отложен; записи не ведутся").arg(m_file));
    // What SQLite kept beside the damaged file belongs to it, not to the new journal.
    for (const char *suffix : {"-wal", "-shm"})
        QFile::rename(m_file + QLatin1String(suffix), aside + QLatin1String(suffix));
    return aside;
}

QString JournalDatabase::openForWriting()
{
    m_writable = false;
    QString notice;
    connect(false);
    if (isNotADatabase()) {
        const QString aside = moveAside();
        connect(false);
        notice = QStringLiteral("Журнал тиражей не читался и отложен как %1; начат новый журнал")
                     .arg(QFileInfo(aside).fileName());
    }
    const int version = userVersion();
    if (version > SchemaVersion) {
        m_db.close();
        return QStringLiteral("Журнал тиражей %1 записан более новой версией программы (версия %2); записи в него не ведутся")
            .arg(m_file)
            .arg(version);
    }
    exec(m_db, QStringLiteral("PRAGMA journal_mode=WAL"), QStringLiteral("не включить режим WAL"));
    // Every commit on the disk: a power cut costs at most the writes since the last one.
    exec(m_db, QStringLiteral("PRAGMA synchronous=FULL"), QStringLiteral("не настроить запись"));
    migrate(version);
    m_writable = true;
    return notice;
}

bool JournalDatabase::openForReading()
{
    if (!QFileInfo::exists(m_file))
        return false;
    connect(true);
    return userVersion() >= 1 && userVersion() <= SchemaVersion;
}

void JournalDatabase::migrate(int from)
{
    for (int version = from; version < SchemaVersion; ++version) {
        if (!m_db.transaction())
            fail(QStringLiteral("не начать обновление"), m_db.lastError());
        for (const QString &sql : migrationSteps[version])
            exec(m_db, sql, QStringLiteral("не обновить до версии %1").arg(version + 1));
        exec(m_db, QStringLiteral("PRAGMA user_version=%1").arg(version + 1), QStringLiteral("не записать версию"));
        if (!m_db.commit())
            fail(QStringLiteral("не завершить обновление"), m_db.lastError());
    }
}

void JournalDatabase::closeInterruptedSessions()
{
    if (!m_db.transaction())
        fail(QStringLiteral("не начать запись"), m_db.lastError());
    QSqlQuery queue(m_db);
    queue.prepare(QStringLiteral("INSERT OR IGNORE INTO server_outbox SELECT id, ? FROM runs WHERE end_reason = 'open'"));
    queue.addBindValue(m_clock().toMSecsSinceEpoch());
    exec(queue, QStringLiteral("не поставить прерванные записи в очередь"));
    exec(m_db, QStringLiteral("UPDATE runs SET end_reason = 'interrupted' WHERE end_reason = 'open'"),
         QStringLiteral("не отметить прерванные записи"));
    if (!m_db.commit())
        fail(QStringLiteral("не завершить запись"), m_db.lastError());
}

void JournalDatabase::save(const RunRecord &record, const QList<CountSample> &newSamples)
{
    if (!m_db.transaction())
        fail(QStringLiteral("не начать запись"), m_db.lastError());
    try {
        QSqlQuery run(m_db);
        run.prepare(QStringLiteral(
            "INSERT OR REPLACE INTO runs (id, press, started_at, started_utc, ended_at, ended_utc, end_reason,"
            " port, device, run_text, run, bundle_size, format, count_start_text, count_start,"
            " count_end_text, count_end, linear_text, linear, square_text, square, remaining_text, remaining,"
            " destinations, total_text, difference_text, device_errors)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (const QVariant &value :
             {QVariant(record.id), storedText(record.press), QVariant(storedTime(record.startedAt)),
              QVariant(record.startedAt.toMSecsSinceEpoch()), QVariant(storedTime(record.endedAt)),
              QVariant(record.endedAt.toMSecsSinceEpoch()), QVariant(sessionEndKey(record.end)),
              storedText(record.portName), storedText(record.devicePath), storedText(record.runText),
              storedInteger(record.runText), storedText(record.bundleSize), storedText(record.format),
              storedText(record.countAtStart), storedInteger(record.countAtStart), storedText(record.countAtEnd),
              storedInteger(record.countAtEnd), storedText(record.linearMetres), storedReal(record.linearMetres),
              storedText(record.squareMetres), storedReal(record.squareMetres), storedText(record.remaining),
              storedInteger(record.remaining), storedText(record.destinations()), storedText(record.total),
              storedText(record.difference), QVariant(record.deviceErrors)})
            run.addBindValue(value);
        exec(run, QStringLiteral("не записать сеанс"));
        saveRows(record);
        QSqlQuery sample(m_db);
        sample.prepare(QStringLiteral("INSERT OR IGNORE INTO samples (run_id, at, at_utc, count, linear) VALUES (?, ?, ?, ?, ?)"));
        for (const CountSample &point : newSamples) {
            sample.addBindValue(record.id);
            sample.addBindValue(storedTime(point.at));
            sample.addBindValue(point.at.toMSecsSinceEpoch());
            sample.addBindValue(point.count);
            sample.addBindValue(point.linearMetres);
            exec(sample, QStringLiteral("не записать точку хода"));
        }
        if (record.end != SessionEnd::Open) {
            QSqlQuery queue(m_db);
            queue.prepare(QStringLiteral("INSERT OR IGNORE INTO server_outbox (run_id, queued_utc) VALUES (?, ?)"));
            queue.addBindValue(record.id);
            queue.addBindValue(m_clock().toMSecsSinceEpoch());
            exec(queue, QStringLiteral("не поставить запись в очередь"));
        }
        if (!m_db.commit())
            fail(QStringLiteral("не завершить запись"), m_db.lastError());
    } catch (...) {
        m_db.rollback();
        throw;
    }
}

void JournalDatabase::saveRows(const RunRecord &record)
{
    QSqlQuery row(m_db);
    row.prepare(QStringLiteral("INSERT OR REPLACE INTO run_rows (run_id, row, name, quantity, done) VALUES (?, ?, ?, ?, ?)"));
    for (int index = 0; index < int(record.rows.size()); ++index) {
        row.addBindValue(record.id);
        row.addBindValue(index + 1);
        row.addBindValue(storedText(record.rows[index].name));
        row.addBindValue(storedText(record.rows[index].quantity));
        row.addBindValue(record.rows[index].done ? 1 : 0);
        exec(row, QStringLiteral("не записать строку направлений"));
    }
}

QList<RunRecord> JournalDatabase::runsWhere(const QString &condition, const QVariantList &values)
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT ") + listedColumns(QStringLiteral("started_at"), QStringLiteral("ended_at"))
                  + QStringLiteral(" FROM runs WHERE ") + condition + QStringLiteral(" ORDER BY started_utc"));
    for (const QVariant &value : values)
        query.addBindValue(value);
    exec(query, QStringLiteral("не прочесть сеансы"));
    QList<RunRecord> runs;
    while (query.next())
        runs << listedRecord(query);
    return runs;
}

QList<RunRecord> JournalDatabase::runsStartedBetween(const QDateTime &from, const QDateTime &to)
{
    return runsWhere(QStringLiteral("started_utc >= ? AND started_utc < ?"),
                     {from.toMSecsSinceEpoch(), to.toMSecsSinceEpoch()});
}

RunRecord JournalDatabase::record(const QString &runId)
{
    const QList<RunRecord> found = runsWhere(QStringLiteral("id = ?"), {runId});
    if (found.isEmpty())
        throw Exception(QStringLiteral("Журнал тиражей: нет записи %1").arg(runId));
    RunRecord record = found.first();
    QSqlQuery rows(m_db);
    rows.prepare(QStringLiteral("SELECT row, name, quantity, done FROM run_rows WHERE run_id = ? ORDER BY row"));
    rows.addBindValue(runId);
    exec(rows, QStringLiteral("не прочесть строки направлений"));
    while (rows.next()) {
        const int index = rows.value(0).toInt() - 1;
        if (index < 0 || index >= int(record.rows.size()))
            continue;
        record.rows[index] = {rows.value(1).toString(), rows.value(2).toString(), rows.value(3).toInt() != 0};
    }
    return record;
}

QList<CountSample> JournalDatabase::samplesOf(const QString &runId)
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT at, count, linear FROM samples WHERE run_id = ? ORDER BY at_utc"));
    query.addBindValue(runId);
    exec(query, QStringLiteral("не прочесть ход сеанса"));
    QList<CountSample> samples;
    while (query.next())
        samples << CountSample{QDateTime::fromString(query.value(0).toString(), Qt::ISODateWithMs),
                               query.value(1).toLongLong(), query.value(2).toDouble()};
    return samples;
}

QList<QString> JournalDatabase::queuedForServer()
{
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("SELECT run_id FROM server_outbox ORDER BY queued_utc, run_id")))
        fail(QStringLiteral("не прочесть очередь"), query.lastError());
    QList<QString> ids;
    while (query.next())
        ids << query.value(0).toString();
    return ids;
}

void JournalDatabase::confirmSent(const QString &runId)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("DELETE FROM server_outbox WHERE run_id = ?"));
    query.addBindValue(runId);
    exec(query, QStringLiteral("не отметить отправленную запись"));
}
