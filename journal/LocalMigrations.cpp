#include "journal/LocalMigrations.h"

#include "journal/LocalSql.h"
#include "journal/StartUpSql.h"
#include "journal/RunRecord.h"
#include "textconv/Wording.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <optional>

namespace dravo {

namespace {

const QList<QStringList> sqlSteps = {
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
    // 3: what the counter moved in each session, in copies and hundredths of metres; the
    // stored ones are counted from their timelines below.
    {
        QStringLiteral("ALTER TABLE runs ADD COLUMN counted_copies INTEGER NOT NULL DEFAULT 0"),
        QStringLiteral("ALTER TABLE runs ADD COLUMN counted_linear_hundredths INTEGER NOT NULL DEFAULT 0"),
        QStringLiteral("ALTER TABLE runs ADD COLUMN counted_square_hundredths INTEGER NOT NULL DEFAULT 0"),
    },
    // 4: the job's name and order number, as the operator gave them; none for those before.
    {
        QStringLiteral("ALTER TABLE runs ADD COLUMN job_name TEXT NOT NULL DEFAULT ''"),
        QStringLiteral("ALTER TABLE runs ADD COLUMN order_number TEXT NOT NULL DEFAULT ''"),
    },
    // 5: an open session goes to the shared journal too, each newer state of it in turn, with
    // the press's speed and how long its line has been silent:
    // the queue holds a record's newest revision, the one the server confirmed and the last
    // timeline point it confirmed, so that a state saved while an older one was on its way
    // is sent in its turn and the timeline is sent once. What waits from before is unsent.
    {
        QStringLiteral("ALTER TABLE server_outbox ADD COLUMN revision INTEGER NOT NULL DEFAULT 1"),
        QStringLiteral("ALTER TABLE server_outbox ADD COLUMN sent_revision INTEGER NOT NULL DEFAULT 0"),
        QStringLiteral("ALTER TABLE server_outbox ADD COLUMN samples_sent_utc INTEGER"),
        QStringLiteral("ALTER TABLE runs ADD COLUMN speed_per_hour INTEGER NOT NULL DEFAULT 0"),
        QStringLiteral("ALTER TABLE runs ADD COLUMN silent_seconds INTEGER NOT NULL DEFAULT 0"),
    },
    // 6: paper accounting: the make-ready mark and the waste before it (none for the sessions
    // before: all they counted was good), how long the press stood, and its stops.
    {
        QStringLiteral("ALTER TABLE runs ADD COLUMN good_from TEXT NOT NULL DEFAULT ''"),
        QStringLiteral("ALTER TABLE runs ADD COLUMN waste_copies INTEGER NOT NULL DEFAULT 0"),
        QStringLiteral("ALTER TABLE runs ADD COLUMN waste_linear_hundredths INTEGER NOT NULL DEFAULT 0"),
        QStringLiteral("ALTER TABLE runs ADD COLUMN waste_square_hundredths INTEGER NOT NULL DEFAULT 0"),
        QStringLiteral("ALTER TABLE runs ADD COLUMN stopped_seconds INTEGER NOT NULL DEFAULT 0"),
        QStringLiteral("CREATE TABLE stops ("
                       " run_id TEXT NOT NULL, started_at TEXT NOT NULL, started_utc INTEGER NOT NULL,"
                       " ended_at TEXT NOT NULL, ended_utc INTEGER NOT NULL, reason TEXT NOT NULL DEFAULT '',"
                       " PRIMARY KEY (run_id, started_utc))"),
    },
    // 7: the number behind each figure and quantity, counted below from the texts kept (none
    // where a text is no number); a destination row not used is no longer kept.
    {
        QStringLiteral("ALTER TABLE runs ADD COLUMN bundle_size_number INTEGER"),
        QStringLiteral("ALTER TABLE runs ADD COLUMN format_number INTEGER"),
        QStringLiteral("ALTER TABLE runs ADD COLUMN linear_hundredths INTEGER"),
        QStringLiteral("ALTER TABLE runs ADD COLUMN square_hundredths INTEGER"),
        QStringLiteral("ALTER TABLE runs ADD COLUMN total INTEGER"),
        QStringLiteral("ALTER TABLE runs ADD COLUMN difference INTEGER"),
        QStringLiteral("ALTER TABLE run_rows ADD COLUMN quantity_number INTEGER"),
        QStringLiteral("DELETE FROM run_rows WHERE name = '' AND quantity = '0' AND done = 0"),
    },
    // 8: the sessions a start finds open, found without reading every session kept.
    {
        QStringLiteral("CREATE INDEX runs_by_end ON runs (end_reason)"),
    },
};

std::optional<qint64> integerIn(const QVariant &value)
{
    return value.isNull() ? std::nullopt : std::optional<qint64>(value.toLongLong());
}

std::optional<qint64> hundredthsIn(const QVariant &value)
{
    return value.isNull() ? std::nullopt : std::optional<qint64>(std::llround(value.toDouble() * 100));
}

struct CountedRun
{
    QString id;
    qint64 copies = 0;
    qint64 linearHundredths = 0;
    qint64 squareHundredths = 0;
};

// The sum of a stored figure's increases, as the recorder counted when this step was
// released and as the shared journal's own step counts the same runs: a drop is the counter
// started again, and the new number is what it counted since. A figure that is no number is
// skipped.
class Increases
{
public:
    explicit Increases(std::optional<qint64> start = std::nullopt) : m_last(start) {}

    void moveTo(std::optional<qint64> value)
    {
        if (!value)
            return;
        if (m_last && *value > *m_last)
            m_total += *value - *m_last;
        else if (m_last && *value < *m_last)
            m_total += std::max<qint64>(*value, 0);
        m_last = value;
    }

    qint64 total() const { return m_total; }

private:
    std::optional<qint64> m_last;
    qint64 m_total = 0;
};

// A run stored before its counted figures were kept, counted from what is stored: the count
// at its start, its timeline in time order and its count at the end; the linear metres from
// its timeline and its end; the square metres from the counted linear metres across the
// format's width in centimetres.
class StoredRunCount
{
public:
    StoredRunCount(QString id, const QVariant &countAtStart, const QVariant &countAtEnd, const QVariant &linearAtEnd,
                   const QVariant &format)
        : m_id(std::move(id)), m_copies(integerIn(countAtStart)), m_countAtEnd(integerIn(countAtEnd)),
          m_linearAtEnd(hundredthsIn(linearAtEnd)), m_formatCentimetres(integerOf(format.toString()))
    {
    }

    const QString &id() const { return m_id; }

    void addPoint(const QVariant &count, const QVariant &linear)
    {
        m_copies.moveTo(integerIn(count));
        m_linear.moveTo(hundredthsIn(linear));
    }

    CountedRun finish()
    {
        m_copies.moveTo(m_countAtEnd);
        m_linear.moveTo(m_linearAtEnd);
        const qint64 linear = m_linear.total();
        const qint64 width = m_formatCentimetres.value_or(0);
        // Hundredths of metres across centimetres, rounded half up to hundredths of square metres.
        const qint64 square = width > 0 ? (linear * width + 50) / 100 : 0;
        return {m_id, m_copies.total(), linear, square};
    }

private:
    QString m_id;
    Increases m_copies;
    Increases m_linear;
    std::optional<qint64> m_countAtEnd;
    std::optional<qint64> m_linearAtEnd;
    std::optional<qint64> m_formatCentimetres;
};

void countStoredRuns(QSqlDatabase &db)
{
    // One pass in the order of both tables' keys: no sorting, however many runs are stored.
    QSqlQuery points(db);
    points.setForwardOnly(true);
    prepareLocal(points,
                 QStringLiteral("SELECT r.id, r.count_start, r.count_end, r.linear, r.format, s.count, s.linear"
                                " FROM runs r LEFT JOIN samples s ON s.run_id = r.id ORDER BY r.id, s.at_utc"),
                 wording("LocalMigrations", "не прочесть ход сеансов для обновления"));
    execLocal(points, wording("LocalMigrations", "не прочесть ход сеансов для обновления"));
    QList<CountedRun> counted;
    std::optional<StoredRunCount> run;
    while (points.next()) {
        const QString id = points.value(0).toString();
        if (!run || run->id() != id) {
            if (run)
                counted << run->finish();
            run.emplace(id, points.value(1), points.value(2), points.value(3), points.value(4));
        }
        if (!points.value(5).isNull())
            run->addPoint(points.value(5), points.value(6));
    }
    if (run)
        counted << run->finish();
    points.finish();

    QSqlQuery update(db);
    prepareLocal(update,
                 QStringLiteral("UPDATE runs SET counted_copies = ?, counted_linear_hundredths = ?,"
                                " counted_square_hundredths = ? WHERE id = ?"),
                 wording("LocalMigrations", "не записать отсчитанное"));
    for (const CountedRun &figures : counted) {
        update.addBindValue(figures.copies);
        update.addBindValue(figures.linearHundredths);
        update.addBindValue(figures.squareHundredths);
        update.addBindValue(figures.id);
        execLocal(update, wording("LocalMigrations", "не записать отсчитанное"));
    }
}

QVariant numberValue(const std::optional<qint64> &value)
{
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::LongLong));
}

// Each stored figure's and quantity's number, as a record made from the window gets it now.
void numberStoredRuns(QSqlDatabase &db)
{
    const QString reading = wording("LocalMigrations", "не прочесть сеансы для обновления");
    const QString writing = wording("LocalMigrations", "не записать числа сеансов");
    QSqlQuery texts(db);
    texts.setForwardOnly(true);
    prepareLocal(texts,
                 QStringLiteral("SELECT id, run_text, bundle_size, format, count_start_text, count_end_text, linear_text,"
                                " square_text, remaining_text, total_text, difference_text FROM runs"),
                 reading);
    execLocal(texts, reading);
    // The numbers alone are held, not the records: a file may keep years of them.
    QList<std::pair<QString, RunNumbers>> runs;
    while (texts.next()) {
        RunRecord run;
        QString *const fields[] = {&run.runText,    &run.bundleSize,   &run.format,       &run.countAtStart,
                                   &run.countAtEnd, &run.linearMetres, &run.squareMetres, &run.remaining,
                                   &run.total,      &run.difference};
        for (int field = 0; field < int(std::size(fields)); ++field)
            *fields[field] = texts.value(field + 1).toString();
        fillNumbersFromTexts(run);
        runs.append({texts.value(0).toString(), run.numbers});
    }
    texts.finish();
    QSqlQuery update(db);
    prepareLocal(update,
                 QStringLiteral("UPDATE runs SET run = ?, bundle_size_number = ?, format_number = ?, count_start = ?,"
                                " count_end = ?, linear_hundredths = ?, square_hundredths = ?, remaining = ?, total = ?,"
                                " difference = ? WHERE id = ?"),
                 writing);
    for (const auto &[id, n] : std::as_const(runs)) {
        for (const auto &number : {n.run, n.bundleSize, n.format, n.countAtStart, n.countAtEnd, n.linearHundredths,
                                   n.squareHundredths, n.remaining, n.total, n.difference})
            update.addBindValue(numberValue(number));
        update.addBindValue(id);
        execLocal(update, writing);
    }

    QSqlQuery quantities(db);
    quantities.setForwardOnly(true);
    prepareLocal(quantities, QStringLiteral("SELECT rowid, quantity FROM run_rows"), reading);
    execLocal(quantities, reading);
    QList<std::pair<qint64, std::optional<qint64>>> rows;
    while (quantities.next())
        rows.append({quantities.value(0).toLongLong(), givenIntegerOf(quantities.value(1).toString())});
    quantities.finish();
    QSqlQuery row(db);
    prepareLocal(row, QStringLiteral("UPDATE run_rows SET quantity_number = ? WHERE rowid = ?"), writing);
    for (const auto &[rowid, quantity] : std::as_const(rows)) {
        row.addBindValue(numberValue(quantity));
        row.addBindValue(rowid);
        execLocal(row, writing);
    }
}

} // namespace

void migrateLocalJournalTo(QSqlDatabase &db, int version)
{
    for (const QString &sql : sqlSteps[version - 1])
        execLocal(db, sql, wording("LocalMigrations", "не обновить до версии %1").arg(version));
    if (version == 3) {
        countStoredRuns(db);
        endTimelinesAtRecords(db, sessionEndKey(SessionEnd::Interrupted));
    }
    if (version == 7)
        numberStoredRuns(db);
}

void endTimelinesAtRecords(QSqlDatabase &db, const QString &endReasonKey)
{
    QSqlQuery query(db);
    prepareLocal(query, endTimelinesAtRecordsSql(), wording("LocalMigrations", "не дописать ход прерванных сеансов"));
    query.addBindValue(endReasonKey);
    execLocal(query, wording("LocalMigrations", "не дописать ход прерванных сеансов"));
}

} // namespace dravo
