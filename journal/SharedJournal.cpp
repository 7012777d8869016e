#include "journal/SharedJournal.h"

#include "journal/JournalDatabase.h"
#include "journal/StoredRecord.h"
#include "textconv/Exception.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include <optional>

namespace {

const QStringList schema = {
    QStringLiteral("CREATE TABLE IF NOT EXISTS dravo_runs ("
                   " id TEXT PRIMARY KEY, press TEXT NOT NULL,"
                   " started_at TIMESTAMPTZ NOT NULL, started_local TEXT NOT NULL,"
                   " ended_at TIMESTAMPTZ NOT NULL, ended_local TEXT NOT NULL, end_reason TEXT NOT NULL,"
                   " port TEXT NOT NULL, device TEXT NOT NULL, run_text TEXT NOT NULL, bundle_size TEXT NOT NULL,"
                   " format TEXT NOT NULL, count_start_text TEXT NOT NULL, count_start BIGINT,"
                   " count_end_text TEXT NOT NULL, count_end BIGINT, linear_text TEXT NOT NULL, linear DOUBLE PRECISION,"
                   " square_text TEXT NOT NULL, square DOUBLE PRECISION, remaining_text TEXT NOT NULL,"
                   " destinations TEXT NOT NULL, total_text TEXT NOT NULL, difference_text TEXT NOT NULL,"
                   " device_errors INTEGER NOT NULL, received_at TIMESTAMPTZ NOT NULL DEFAULT now())"),
    QStringLiteral("CREATE INDEX IF NOT EXISTS dravo_runs_by_start ON dravo_runs (started_at)"),
    QStringLiteral("CREATE TABLE IF NOT EXISTS dravo_run_rows ("
                   " run_id TEXT NOT NULL REFERENCES dravo_runs (id), row INTEGER NOT NULL, name TEXT NOT NULL,"
                   " quantity TEXT NOT NULL, done BOOLEAN NOT NULL, PRIMARY KEY (run_id, row))"),
    QStringLiteral("CREATE TABLE IF NOT EXISTS dravo_samples ("
                   " run_id TEXT NOT NULL REFERENCES dravo_runs (id), at TIMESTAMPTZ NOT NULL, at_local TEXT NOT NULL,"
                   " count BIGINT NOT NULL, linear DOUBLE PRECISION NOT NULL, PRIMARY KEY (run_id, at))"),
};

template <typename Failure = Exception>
[[noreturn]] void fail(const QString &what, const QSqlError &error)
{
    // The server's reason comes in several indented lines; the status line shows one.
    throw Failure(QStringLiteral("Общий журнал: %1 (%2)").arg(what, error.text().simplified()));
}

void exec(QSqlQuery &query, const QString &what)
{
    if (!query.exec())
        fail(what, query.lastError());
}

// A value in a connection string, quoted so that spaces and quotes in it stay its own.
QString connectValue(QString value)
{
    value.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + value + u'\'';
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

void SharedJournal::connect()
{
    // A connection kept from an earlier call may have been dropped since (the server
    // restarted, the network failed); one that no longer answers is made anew.
    if (m_db.isOpen()) {
        if (QSqlQuery(m_db).exec(QStringLiteral("SELECT 1")))
            return;
        m_db.close();
    }
    // The Windows build has no PostgreSQL client library: its records wait in the local
    // journal, and the status line says why once.
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        throw Unreachable(QStringLiteral("Общий журнал: в этой сборке программы нет драйвера PostgreSQL (QPSQL); записи хранятся в журнале этого пресса"));
    if (!m_db.isValid())
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connectionName);
    m_db.setHostName(m_server.host);
    m_db.setPort(m_server.port);
    m_db.setDatabaseName(m_server.database);
    m_db.setUserName(m_server.user);
    m_db.setPassword(readServerPassword(m_server));
    // A server that does not answer gives up soon, and so does a network that dies in the
    // middle of a query; the records wait for the next try. Its notices (tables already
    // there) are no news.
    QStringList options = {QStringLiteral("connect_timeout=5"), QStringLiteral("sslmode=") + m_server.sslMode,
                           QStringLiteral("keepalives=1"), QStringLiteral("keepalives_idle=10"),
                           QStringLiteral("keepalives_interval=5"), QStringLiteral("keepalives_count=3"),
                           QStringLiteral("tcp_user_timeout=15000"),
                           QStringLiteral("options=") + connectValue(QStringLiteral("-c client_min_messages=warning"))};
    if (!m_server.sslRootCert.isEmpty())
        options << QStringLiteral("sslrootcert=") + connectValue(m_server.sslRootCert);
    m_db.setConnectOptions(options.join(u';'));
    const bool opened = m_db.open();
    m_db.setPassword(QString());
    if (!opened)
        fail<Unreachable>(QStringLiteral("не подключиться к серверу %1").arg(m_server.host), m_db.lastError());
    try {
        QSqlQuery query(m_db);
        for (const QString &sql : schema) {
            if (!query.exec(sql))
                fail(QStringLiteral("не создать таблицы журнала"), query.lastError());
        }
    } catch (...) {
        m_db.close();
        throw;
    }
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

int SharedJournal::sendQueued(JournalDatabase &local)
{
    int sent = 0;
    std::optional<Exception> refused;
    for (const QString &id : local.queuedForServer()) {
        // A server out of reach holds every record back; one that refuses a record
        // holds back that one alone, which stays queued with the reason told.
        connect();
        try {
            closingOnFailure([&] {
                send(local.record(id), local.samplesOf(id));
                local.confirmSent(id);
            });
            ++sent;
        } catch (const Exception &e) {
            if (!refused)
                refused = e;
        }
    }
    if (refused)
        throw *refused;
    return sent;
}

void SharedJournal::send(const RunRecord &record, const QList<CountSample> &samples)
{
    if (!m_db.transaction())
        fail(QStringLiteral("не начать передачу"), m_db.lastError());
    QSqlQuery run(m_db);
    // A record the server already has (sent before its confirmation was lost) stays as it is.
    run.prepare(QStringLiteral(
        "INSERT INTO dravo_runs (id, press, started_at, started_local, ended_at, ended_local, end_reason, port,"
        " device, run_text, bundle_size, format, count_start_text, count_start, count_end_text, count_end,"
        " linear_text, linear, square_text, square, remaining_text, destinations, total_text,"
        " difference_text, device_errors)"
        " VALUES (?, ?, ?::timestamptz, ?, ?::timestamptz, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
        " ON CONFLICT (id) DO NOTHING"));
    for (const QVariant &value :
         {QVariant(record.id), storedText(record.press), QVariant(storedTime(record.startedAt)),
          QVariant(storedTime(record.startedAt)), QVariant(storedTime(record.endedAt)),
          QVariant(storedTime(record.endedAt)), QVariant(sessionEndKey(record.end)), storedText(record.portName),
          storedText(record.devicePath), storedText(record.runText), storedText(record.bundleSize),
          storedText(record.format), storedText(record.countAtStart), storedInteger(record.countAtStart),
          storedText(record.countAtEnd), storedInteger(record.countAtEnd), storedText(record.linearMetres),
          storedReal(record.linearMetres), storedText(record.squareMetres),
          storedReal(record.squareMetres), storedText(record.remaining), storedText(record.destinations()),
          storedText(record.total), storedText(record.difference), QVariant(record.deviceErrors)})
        run.addBindValue(value);
    exec(run, QStringLiteral("не передать запись"));
    QSqlQuery row(m_db);
    row.prepare(QStringLiteral("INSERT INTO dravo_run_rows (run_id, row, name, quantity, done) VALUES (?, ?, ?, ?, ?)"
                               " ON CONFLICT (run_id, row) DO NOTHING"));
    for (int index = 0; index < int(record.rows.size()); ++index) {
        row.addBindValue(record.id);
        row.addBindValue(index + 1);
        row.addBindValue(storedText(record.rows[index].name));
        row.addBindValue(storedText(record.rows[index].quantity));
        row.addBindValue(record.rows[index].done);
        exec(row, QStringLiteral("не передать строки направлений"));
    }
    QSqlQuery sample(m_db);
    sample.prepare(QStringLiteral("INSERT INTO dravo_samples (run_id, at, at_local, count, linear)"
                                  " VALUES (?, ?::timestamptz, ?, ?, ?) ON CONFLICT (run_id, at) DO NOTHING"));
    for (const CountSample &point : samples) {
        sample.addBindValue(record.id);
        sample.addBindValue(storedTime(point.at));
        sample.addBindValue(storedTime(point.at));
        sample.addBindValue(point.count);
        sample.addBindValue(point.linearMetres);
        exec(sample, QStringLiteral("не передать ход сеанса"));
    }
    if (!m_db.commit())
        fail(QStringLiteral("сервер не подтвердил запись"), m_db.lastError());
}

QList<RunRecord> SharedJournal::runsStartedBetween(const QDateTime &from, const QDateTime &to, bool allPresses)
{
    connect();
    return closingOnFailure([&] {
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        query.prepare(QStringLiteral("SELECT ") + listedColumns(QStringLiteral("started_local"), QStringLiteral("ended_local"))
                      + QStringLiteral(" FROM dravo_runs WHERE started_at >= ?::timestamptz AND started_at < ?::timestamptz")
                      + (allPresses ? QString() : QStringLiteral(" AND press = ?")) + QStringLiteral(" ORDER BY started_at"));
        query.addBindValue(storedTime(from));
        query.addBindValue(storedTime(to));
        if (!allPresses)
            query.addBindValue(m_press);
        exec(query, QStringLiteral("не прочесть записи"));
        QList<RunRecord> runs;
        while (query.next())
            runs << listedRecord(query);
        return runs;
    });
}

QList<CountSample> SharedJournal::samplesOf(const QString &runId)
{
    connect();
    return closingOnFailure([&] {
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        query.prepare(QStringLiteral("SELECT at_local, count, linear FROM dravo_samples WHERE run_id = ? ORDER BY at"));
        query.addBindValue(runId);
        exec(query, QStringLiteral("не прочесть ход сеанса"));
        QList<CountSample> samples;
        while (query.next())
            samples << CountSample{QDateTime::fromString(query.value(0).toString(), Qt::ISODateWithMs),
                                   query.value(1).toLongLong(), query.value(2).toDouble()};
        return samples;
    });
}
