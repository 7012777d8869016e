#include "journal/ServerSchema.h"

#include "journal/ServerSql.h"
#include "textconv/Wording.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace dravo {

namespace {

// The number a figure's text stands for, in SQL, as the program reads it: blanks before it,
// one sign, decimal digits or hexadecimal after "$", "x" or "0x", within 32 bits; NULL for
// any other text.
QString integerIn(const QString &text)
{
    const QString hexDigits = QStringLiteral("ltrim(substring(%1 FROM '([0-9a-fA-F]+)$'), '0')").arg(text);
    const QString hex = QStringLiteral("CASE WHEN length(%1) <= 8 THEN (CASE WHEN left(ltrim(%2, ' '), 1) = '-' THEN -1 ELSE 1 END)"
                                       " * ('x' || lpad(%1, 16, '0'))::bit(64)::bigint END")
                            .arg(hexDigits, text);
    return QStringLiteral("(SELECT CASE WHEN v BETWEEN -2147483648 AND 2147483647 THEN v END FROM (SELECT"
                          " CASE WHEN %1 ~ '^ *[+-]?[0-9]+$' THEN ltrim(%1, ' ')::numeric"
                          " WHEN %1 ~ '^ *[+-]?([$xX]|0[xX])[0-9a-fA-F]+$' THEN %2 END AS v) AS parsed)::bigint")
        .arg(text, hex);
}

// The same of a figure the operator gives, with blanks around it (of the ASCII ones: the
// server's encoding may have no others).
QString givenIntegerIn(const QString &text)
{
    return integerIn(QStringLiteral("btrim(%1, E' \\t\\n\\x0b\\f\\r')").arg(text));
}

// Metres in hundredths, rounded half away from zero: blanks around, a sign, digits with a
// decimal comma and an exponent; NULL for any other text, or beyond any press's paper.
QString hundredthsIn(const QString &text)
{
    return QStringLiteral("(SELECT CASE WHEN abs(v) < 1e15 THEN round(v * 100) END FROM (SELECT"
                          " CASE WHEN %1 ~ '^ *[+-]?([0-9]+(,[0-9]*)?|,[0-9]+)([eE][+-]?0*[0-9]{1,3})? *$'"
                          " THEN replace(btrim(%1, ' '), ',', '.')::numeric END AS v) AS parsed)::bigint")
        .arg(text);
}

const QList<QStringList> steps = {
    // 1: the records, their destination rows and their timelines.
    {
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS dravo_runs ("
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
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS dravo_samples ("
            " run_id TEXT NOT NULL REFERENCES dravo_runs (id), at TIMESTAMPTZ NOT NULL, at_local TEXT NOT NULL,"
            " count BIGINT NOT NULL, linear DOUBLE PRECISION NOT NULL, PRIMARY KEY (run_id, at))"),
    },
    // 2: what the counter moved in each session, in copies and hundredths of metres. The
    // records already there are counted from their timelines as the press counts: the sum
    // of the rises along the count at the start, the points in time order and the count at
    // the end (a drop is the counter starting again and adds nothing); the linear metres
    // likewise from the points and the end; the square metres from those across the
    // format's width in centimetres, rounded half up.
    {
        QStringLiteral("ALTER TABLE dravo_runs ADD COLUMN counted_copies BIGINT NOT NULL DEFAULT 0,"
                       " ADD COLUMN counted_linear_hundredths BIGINT NOT NULL DEFAULT 0,"
                       " ADD COLUMN counted_square_hundredths BIGINT NOT NULL DEFAULT 0"),
        QStringLiteral(
            "UPDATE dravo_runs AS r SET counted_copies = c.copies, counted_linear_hundredths = c.linear,"
            " counted_square_hundredths = CASE WHEN r.format ~ '^ *[0-9]{1,9} *$'"
            "  THEN (c.linear * trim(r.format)::bigint + 50) / 100 ELSE 0 END"
            // Sums of integers as integers, so that the division cuts as the press's does.
            // A drop is the counter started again: the new figure is what it counted since.
            " FROM (SELECT run_id, coalesce(sum(CASE WHEN count IS NULL OR previous_count IS NULL THEN 0"
            "                                   WHEN count >= previous_count THEN count - previous_count"
            "                                   ELSE greatest(count, 0) END), 0)::bigint AS copies,"
            "        coalesce(sum(CASE WHEN hundredths IS NULL OR previous_hundredths IS NULL THEN 0"
            "                     WHEN hundredths >= previous_hundredths THEN hundredths - previous_hundredths"
            "                     ELSE greatest(hundredths, 0) END), 0)::bigint AS linear"
            "       FROM (SELECT run_id, count, lag(count) OVER w AS previous_count,"
            "              hundredths, lag(hundredths) OVER w AS previous_hundredths"
            "             FROM (SELECT id AS run_id, 0 AS place, NULL::timestamptz AS at, count_start AS count,"
            "                    NULL::bigint AS hundredths FROM dravo_runs"
            "                   UNION ALL SELECT run_id, 1, at, count, round(linear::numeric * 100)::bigint"
            "                    FROM dravo_samples"
            "                   UNION ALL SELECT id, 2, NULL, count_end, round(linear::numeric * 100)::bigint"
            "                    FROM dravo_runs) AS points"
            "             WINDOW w AS (PARTITION BY run_id ORDER BY place, at)) AS steps"
            "       GROUP BY run_id) AS c"
            " WHERE r.id = c.run_id"),
    },
    // 3: the job's name and order number, as the operator gave them.
    {
        QStringLiteral("ALTER TABLE dravo_runs ADD COLUMN job_name TEXT NOT NULL DEFAULT '',"
                       " ADD COLUMN order_number TEXT NOT NULL DEFAULT ''"),
    },
    // 4: an open session is on the server while it runs, rewritten as it goes, with the
    // press's speed and how long its line has been silent; when its press last told of it,
    // by the server's clock.
    {
        QStringLiteral("ALTER TABLE dravo_runs ADD COLUMN updated_at TIMESTAMPTZ NOT NULL DEFAULT now(),"
                       " ADD COLUMN speed_per_hour BIGINT NOT NULL DEFAULT 0,"
                       " ADD COLUMN silent_seconds BIGINT NOT NULL DEFAULT 0"),
        QStringLiteral("UPDATE dravo_runs SET updated_at = received_at"),
        // Each press's latest session, for the board, and a word to boards listening when
        // any record is written.
        QStringLiteral("CREATE INDEX IF NOT EXISTS dravo_runs_by_press ON dravo_runs (press, started_at)"),
        QStringLiteral("CREATE OR REPLACE FUNCTION dravo_runs_written() RETURNS trigger LANGUAGE plpgsql AS"
                       " $$ BEGIN PERFORM pg_notify('dravo_runs', NEW.press); RETURN NULL; END $$"),
        QStringLiteral("CREATE OR REPLACE TRIGGER dravo_runs_written AFTER INSERT OR UPDATE ON dravo_runs"
                       " FOR EACH ROW EXECUTE FUNCTION dravo_runs_written()"),
    },
    // 5: paper accounting: the make-ready mark and the waste before it (none for the records
    // before), how long the press stood, and its stops with the reasons given in the history.
    {
        QStringLiteral("ALTER TABLE dravo_runs ADD COLUMN good_from_local TEXT NOT NULL DEFAULT '',"
                       " ADD COLUMN waste_copies BIGINT NOT NULL DEFAULT 0,"
                       " ADD COLUMN waste_linear_hundredths BIGINT NOT NULL DEFAULT 0,"
                       " ADD COLUMN waste_square_hundredths BIGINT NOT NULL DEFAULT 0,"
                       " ADD COLUMN stopped_seconds BIGINT NOT NULL DEFAULT 0"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS dravo_stops ("
                       " run_id TEXT NOT NULL REFERENCES dravo_runs (id), started_at TIMESTAMPTZ NOT NULL,"
                       " started_local TEXT NOT NULL, ended_at TIMESTAMPTZ NOT NULL, ended_local TEXT NOT NULL,"
                       " reason TEXT NOT NULL DEFAULT '', PRIMARY KEY (run_id, started_at))"),
        // Made by the administrator's script, it belongs all the same to whoever owns the
        // records, as the tables made with them do.
        QStringLiteral("DO $$ BEGIN EXECUTE format('ALTER TABLE dravo_stops OWNER TO %I', (SELECT tableowner FROM pg_tables"
                       " WHERE schemaname = current_schema() AND tablename = 'dravo_runs')); END $$"),
    },
    // 6: a stop's reason changed once it is on the server is kept with who changed it and
    // when. The trigger writes with its owner's rights, so a press's user adds to the list
    // by changing a reason and in no other way; its tables are named with their schema, as
    // a temporary table of the same name must not take the entries.
    {
        QStringLiteral("CREATE TABLE IF NOT EXISTS dravo_stop_reason_changes ("
                       " run_id TEXT NOT NULL, stop_started_at TIMESTAMPTZ NOT NULL,"
                       " old_reason TEXT NOT NULL, new_reason TEXT NOT NULL,"
                       " changed_by NAME NOT NULL, changed_at TIMESTAMPTZ NOT NULL)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS dravo_stop_reason_changes_by_stop"
                       " ON dravo_stop_reason_changes (run_id, stop_started_at)"),
        QStringLiteral(
            "DO $$ BEGIN EXECUTE format("
            "'CREATE OR REPLACE FUNCTION %1$I.dravo_stop_reason_changed() RETURNS trigger LANGUAGE plpgsql"
            " SECURITY DEFINER SET search_path = pg_catalog, %1$I, pg_temp AS $f$ BEGIN"
            " INSERT INTO %1$I.dravo_stop_reason_changes (run_id, stop_started_at, old_reason, new_reason,"
            " changed_by, changed_at) VALUES (NEW.run_id, NEW.started_at, OLD.reason, NEW.reason, session_user, now());"
            " RETURN NULL; END $f$', current_schema()); END $$"),
        QStringLiteral("REVOKE ALL ON FUNCTION dravo_stop_reason_changed() FROM PUBLIC"),
        QStringLiteral("CREATE OR REPLACE TRIGGER dravo_stop_reason_changed AFTER UPDATE OF reason ON dravo_stops"
                       " FOR EACH ROW WHEN (OLD.reason IS DISTINCT FROM NEW.reason)"
                       " EXECUTE FUNCTION dravo_stop_reason_changed()"),
        // Owned, as the tables before, by whoever owns the records.
        QStringLiteral("DO $$ DECLARE owner NAME := (SELECT tableowner FROM pg_tables"
                       " WHERE schemaname = current_schema() AND tablename = 'dravo_runs'); BEGIN"
                       " EXECUTE format('ALTER TABLE dravo_stop_reason_changes OWNER TO %I', owner);"
                       " EXECUTE format('ALTER FUNCTION dravo_stop_reason_changed() OWNER TO %I', owner); END $$"),
    },
    // 7: the number behind each figure and quantity, for a report, a web page or a spreadsheet;
    // those of the records there counted from their texts (none where a text is no number).
    // A destination row not used is no longer kept.
    {
        QStringLiteral("ALTER TABLE dravo_runs ADD COLUMN run_number BIGINT, ADD COLUMN bundle_size_number BIGINT,"
                       " ADD COLUMN format_number BIGINT, ADD COLUMN linear_hundredths BIGINT,"
                       " ADD COLUMN square_hundredths BIGINT, ADD COLUMN remaining BIGINT, ADD COLUMN total BIGINT,"
                       " ADD COLUMN difference BIGINT"),
        QStringLiteral("UPDATE dravo_runs SET ")
            + QStringList{QStringLiteral("run_number = ") + integerIn(QStringLiteral("run_text")),
                          QStringLiteral("bundle_size_number = ") + givenIntegerIn(QStringLiteral("bundle_size")),
                          QStringLiteral("format_number = ") + integerIn(QStringLiteral("format")),
                          QStringLiteral("count_start = ") + integerIn(QStringLiteral("count_start_text")),
                          QStringLiteral("count_end = ") + integerIn(QStringLiteral("count_end_text")),
                          QStringLiteral("linear_hundredths = ") + hundredthsIn(QStringLiteral("linear_text")),
                          QStringLiteral("square_hundredths = ") + hundredthsIn(QStringLiteral("square_text")),
                          QStringLiteral("remaining = ") + integerIn(QStringLiteral("remaining_text")),
                          QStringLiteral("total = ") + integerIn(QStringLiteral("total_text")),
                          QStringLiteral("difference = ") + integerIn(QStringLiteral("difference_text"))}
                  .join(QStringLiteral(", ")),
        QStringLiteral("ALTER TABLE dravo_run_rows ADD COLUMN quantity_number BIGINT"),
        QStringLiteral("DELETE FROM dravo_run_rows WHERE name = '' AND quantity = '0' AND NOT done"),
        QStringLiteral("UPDATE dravo_run_rows SET quantity_number = %1").arg(givenIntegerIn(QStringLiteral("quantity"))),
    },
};

// The key of the lock presses take turns by while migrating ("dravo" in ASCII).
const QString migrationLock = QStringLiteral("SELECT pg_advisory_xact_lock(431197335151)");

void refuseNewer(int version, const QString &host)
{
    if (version > serverJournalVersion)
        throw Exception(
            wording("ServerSchema", "Общий журнал на сервере %1 ведет более новая версия программы (версия таблиц %2);"
                           " записи ждут в журнале этого пресса")
                .arg(host)
                .arg(version));
}

// The version the server's tables are at; 0 where there are none.
int serverTablesVersion(QSqlDatabase &db)
{
    QSqlQuery query(db);
    // From the catalog's table, not from the server's caches of it: a press that has waited
    // for another one's update sees the tables that one made.
    execOnServer(query,
                 QStringLiteral("SELECT count(*) FILTER (WHERE tablename = 'dravo_schema'),"
                                " count(*) FILTER (WHERE tablename = 'dravo_runs')"
                                " FROM pg_tables WHERE schemaname = current_schema()"),
                 wording("ServerSchema", "не прочесть версию таблиц"));
    query.next();
    const bool versioned = query.value(0).toInt() > 0;
    const bool hasTables = query.value(1).toInt() > 0;
    if (!versioned)
        return hasTables ? 1 : 0;
    execOnServer(query, QStringLiteral("SELECT max(version) FROM dravo_schema"),
                 wording("ServerSchema", "не прочесть версию таблиц"));
    query.next();
    return query.value(0).toInt();
}

} // namespace

void bringServerTablesUpToDate(QSqlDatabase &db, const QString &host)
{
    int version = serverTablesVersion(db);
    refuseNewer(version, host);
    if (version == serverJournalVersion)
        return;
    QSqlQuery query(db);
    execOnServer(query, QStringLiteral("BEGIN"), wording("ServerSchema", "не начать обновление таблиц"));
    try {
        // Counting every stored record takes longer than a press's statement may; and a press
        // that finds another one migrating waits its turn.
        execOnServer(query, QStringLiteral("SET LOCAL statement_timeout = '10min'"),
                     wording("ServerSchema", "не начать обновление таблиц"));
        execOnServer(query, QStringLiteral("SET LOCAL lock_timeout = '1min'"),
                     wording("ServerSchema", "не начать обновление таблиц"));
        execOnServer(query, migrationLock, wording("ServerSchema", "не дождаться обновления таблиц другим прессом"));
        version = serverTablesVersion(db);
        refuseNewer(version, host);
        for (int next = version + 1; next <= serverJournalVersion; ++next) {
            for (const QString &sql : steps[next - 1])
                execOnServer(query, sql, wording("ServerSchema", "не обновить таблицы до версии %1").arg(next));
        }
        if (version < serverJournalVersion) {
            execOnServer(query, QStringLiteral("CREATE TABLE IF NOT EXISTS dravo_schema (version INTEGER NOT NULL)"),
                         wording("ServerSchema", "не записать версию таблиц"));
            execOnServer(query, QStringLiteral("DELETE FROM dravo_schema"),
                         wording("ServerSchema", "не записать версию таблиц"));
            execOnServer(query,
                         QStringLiteral("INSERT INTO dravo_schema (version) VALUES (%1)").arg(serverJournalVersion),
                         wording("ServerSchema", "не записать версию таблиц"));
        }
        execOnServer(query, QStringLiteral("COMMIT"), wording("ServerSchema", "не завершить обновление таблиц"));
    } catch (...) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

QString serverSchemaScript()
{
    QString script = QStringLiteral(
        "-- Таблицы общего журнала версии %1, новые или обновленные.\n"
        "\\set ON_ERROR_STOP on\n"
        "BEGIN;\n"
        "%2;\n"
        // As the presses find it: no dravo_schema but the records is version 1.
        "SELECT to_regclass('dravo_schema') IS NOT NULL AS dravo_versioned,"
        " to_regclass('dravo_runs') IS NOT NULL AS dravo_has_tables \\gset\n"
        "\\if :dravo_versioned\n"
        "SELECT coalesce(max(version), 0) AS dravo_version FROM dravo_schema \\gset\n"
        "\\elif :dravo_has_tables\n"
        "\\set dravo_version 1\n"
        "\\else\n"
        "\\set dravo_version 0\n"
        "\\endif\n"
        "SELECT :dravo_version > %1 AS dravo_newer \\gset\n"
        "\\if :dravo_newer\n"
        "\\echo 'Таблицы общего журнала новее, чем делает этот сценарий: ничего не изменено.'\n"
        "ROLLBACK;\n"
        "\\quit\n"
        "\\endif\n")
                         .arg(serverJournalVersion)
                         .arg(migrationLock);
    for (int version = 1; version <= serverJournalVersion; ++version) {
        script += QStringLiteral("SELECT :dravo_version < %1 AS dravo_step \\gset\n\\if :dravo_step\n").arg(version);
        for (const QString &sql : steps[version - 1])
            script += sql + QStringLiteral(";\n");
        script += QStringLiteral("\\endif\n");
    }
    // Every press reads the version, also the presses of a server whose tables their own
    // user made before the administrator took them over.
    script += QStringLiteral("CREATE TABLE IF NOT EXISTS dravo_schema (version INTEGER NOT NULL);\n"
                             "GRANT SELECT ON dravo_schema TO PUBLIC;\n"
                             "DELETE FROM dravo_schema;\n"
                             "INSERT INTO dravo_schema (version) VALUES (%1);\n"
                             "COMMIT;\n")
                  .arg(serverJournalVersion);
    return script;
}

} // namespace dravo
