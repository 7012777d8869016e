/*
 * Builds an SQLite journal in the layout marked as version 2 and fills it from run records. The
 * constructor opens the file and creates the tables; save() then writes a run, its destination
 * rows, its new samples and, once the run has ended, an outbox entry. These are separate
 * statements, so a caller that wants them to land together, or wants many saves to go quickly,
 * puts begin() and commit() around them. Failures of SQL or of opening the file are thrown as
 * std::runtime_error.
 */
#include "testkit/EarlierJournal.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include <stdexcept>

namespace dravo {

namespace {

// Run one by one in this order, with the version number set last, after the tables it describes
// exist. The plain CREATE statements fail on a file that already has these tables, so the
// constructor needs a new one. Several figures have two columns: the text as given, which may not
// be null, and the number read from it, which may.
const char *const versionOneAndTwo[] = {
    "CREATE TABLE runs ("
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
    " device_errors INTEGER NOT NULL)",
    "CREATE INDEX runs_by_start ON runs (started_utc)",
    "CREATE TABLE run_rows ("
    " run_id TEXT NOT NULL, row INTEGER NOT NULL, name TEXT NOT NULL,"
    " quantity TEXT NOT NULL, done INTEGER NOT NULL, PRIMARY KEY (run_id, row))",
    "CREATE TABLE samples ("
    " run_id TEXT NOT NULL, at TEXT NOT NULL, at_utc INTEGER NOT NULL,"
    " count INTEGER NOT NULL, linear REAL NOT NULL, PRIMARY KEY (run_id, at_utc))",
    "CREATE TABLE server_outbox (run_id TEXT PRIMARY KEY, queued_utc INTEGER NOT NULL)",
    "PRAGMA user_version=2",
};

// Fixing the offset makes the text carry it: noon local time three hours ahead of UTC ends in
// T12:00:00.000+03:00. A plain local time would be written with no offset, and the moment could
// not be told from the text.
QString timeText(const QDateTime &time)
{
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

// A null QString would be bound as SQL NULL, which the NOT NULL text columns refuse, so it becomes
// an empty string.
QVariant textValue(const QString &text)
{
    return QVariant(text.isNull() ? QStringLiteral("") : text);
}

// Text that gives no integer is stored as a typed NULL in the number column, while the text column
// beside it still keeps what was written.
QVariant integerValue(const QString &text)
{
    const auto value = integerOf(text);
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::LongLong));
}

QVariant realValue(const QString &text)
{
    const auto value = realOf(text);
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::Double));
}

void run(QSqlQuery &query)
{
    if (!query.exec())
        throw std::runtime_error("version 2 journal: " + query.lastError().text().toStdString());
}

} // namespace

// The random part of the name gives this object a connection of its own, so several journals can
// be open in one process without replacing each other's connection.
VersionTwoJournal::VersionTwoJournal(const QString &file)
    : m_connectionName(QStringLiteral("version-two-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_db.setDatabaseName(file);
    if (!m_db.open())
        throw std::runtime_error("version 2 journal: cannot open " + file.toStdString());
    // Set before the tables and outside a transaction, since SQLite cannot switch to WAL inside
    // one. The mode is stored in the file and holds for later connections.
    exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    for (const char *sql : versionOneAndTwo)
        exec(QString::fromUtf8(sql));
}

VersionTwoJournal::~VersionTwoJournal()
{
    // Qt expects no handle to a connection to remain when it is removed, so the member is closed
    // and replaced by an empty one first. A transaction still open at this point is rolled back by
    // SQLite.
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

// SQLite does not nest transactions: a second begin() before commit() throws.
void VersionTwoJournal::begin()
{
    exec(QStringLiteral("BEGIN"));
}

void VersionTwoJournal::commit()
{
    exec(QStringLiteral("COMMIT"));
}

void VersionTwoJournal::exec(const QString &sql)
{
    QSqlQuery query(m_db);
    if (!query.exec(sql))
        throw std::runtime_error("version 2 journal: " + sql.toStdString() + ": " + query.lastError().text().toStdString());
}

// Can be called again for the same run as it goes on: the run and its rows are replaced by key,
// while samples are added, so newSamples needs just those not yet saved.
void VersionTwoJournal::save(const RunRecord &record, const QList<CountSample> &newSamples)
{
    QSqlQuery runs(m_db);
    runs.prepare(QStringLiteral(
        "INSERT OR REPLACE INTO runs (id, press, started_at, started_utc, ended_at, ended_utc, end_reason,"
        " port, device, run_text, run, bundle_size, format, count_start_text, count_start,"
        " count_end_text, count_end, linear_text, linear, square_text, square, remaining_text, remaining,"
        " destinations, total_text, difference_text, device_errors)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // Values are bound by position, so this list must keep the column order of the INSERT above; a
    // swapped pair of texts would be stored without an error.
    for (const QVariant &value :
         {QVariant(record.id), textValue(record.press), QVariant(timeText(record.startedAt)),
          QVariant(record.startedAt.toMSecsSinceEpoch()), QVariant(timeText(record.endedAt)),
          QVariant(record.endedAt.toMSecsSinceEpoch()), QVariant(sessionEndKey(record.end)),
          textValue(record.portName), textValue(record.devicePath), textValue(record.runText),
          integerValue(record.runText), textValue(record.bundleSize), textValue(record.format),
          textValue(record.countAtStart), integerValue(record.countAtStart), textValue(record.countAtEnd),
          integerValue(record.countAtEnd), textValue(record.linearMetres), realValue(record.linearMetres),
          textValue(record.squareMetres), realValue(record.squareMetres), textValue(record.remaining),
          integerValue(record.remaining), textValue(record.destinations()), textValue(record.total),
          textValue(record.difference), QVariant(record.deviceErrors)})
        runs.addBindValue(value);
    run(runs);
    QSqlQuery rows(m_db);
    rows.prepare(QStringLiteral("INSERT OR REPLACE INTO run_rows (run_id, row, name, quantity, done) VALUES (?, ?, ?, ?, ?)"));
    for (int index = 0; index < int(record.rows.size()); ++index) {
        rows.addBindValue(record.id);
        // Rows are numbered from 1 in the table: the record's index 0 is stored as row 1.
        rows.addBindValue(index + 1);
        rows.addBindValue(textValue(record.rows[index].name));
        rows.addBindValue(textValue(record.rows[index].quantity));
        rows.addBindValue(record.rows[index].done ? 1 : 0);
        // Executing starts the binding positions again, so the query prepared once serves the next
        // row.
        run(rows);
    }
    QSqlQuery samples(m_db);
    // The key is the run and the millisecond: of two samples with the same time, the first stays
    // and the second is dropped without an error.
    samples.prepare(QStringLiteral("INSERT OR IGNORE INTO samples (run_id, at, at_utc, count, linear) VALUES (?, ?, ?, ?, ?)"));
    for (const CountSample &point : newSamples) {
        samples.addBindValue(record.id);
        samples.addBindValue(timeText(point.at));
        samples.addBindValue(point.at.toMSecsSinceEpoch());
        samples.addBindValue(point.count);
        samples.addBindValue(point.linearMetres);
        run(samples);
    }
    // A run still open is not queued. Saving an ended run again leaves its first outbox entry and
    // queue time as they were.
    if (record.end != SessionEnd::Open) {
        QSqlQuery queue(m_db);
        queue.prepare(QStringLiteral("INSERT OR IGNORE INTO server_outbox (run_id, queued_utc) VALUES (?, ?)"));
        queue.addBindValue(record.id);
        queue.addBindValue(record.endedAt.toMSecsSinceEpoch());
        run(queue);
    }
}

} // namespace dravo
