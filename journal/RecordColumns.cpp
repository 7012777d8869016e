/*
 * Describes the journal's runs, destination rows, timeline points and stops as tables in two
 * stores, the press's own SQLite file and the shared server. One description per table lists its
 * columns in order, each with its name in either store, a function giving the value to bind and,
 * where it is read back, one that sets it. insertStatement and bindValues walk that list with the
 * same skips, as do readColumns and readItem, so values meet their columns by position alone. A
 * run's destinations are stored apart from it: usedRows and unusedRowsWhere split them, and
 * placeRow puts a read one back.
 */
#include "journal/RecordColumns.h"

#include <QSqlQuery>
#include <QStringList>

namespace dravo {

namespace {

const char *const text = "TEXT NOT NULL";

// A text as kept: never NULL, so an empty field reads back as an empty text.
QVariant storedText(const QString &fieldText)
{
    // Qt binds a null QString as SQL NULL, which a NOT NULL column would refuse; the empty literal
    // is not null and goes in as ''.
    return QVariant(fieldText.isNull() ? QStringLiteral("") : fieldText);
}

// The member is a template argument, so each field gets a plain function of its own that a table
// below can name without a lambda. The getters and setters that follow work the same way.
template <QString RunRecord::*field>
QVariant textOf(const RunRecord &r)
{
    return storedText(r.*field);
}

template <QString RunRecord::*field>
void setText(RunRecord &r, const QVariant &value)
{
    r.*field = value.toString();
}

// A number of the record's, NULL where it has none.
QVariant storedNumber(const std::optional<qint64> &value)
{
    // The null is still typed as a 64-bit integer, and a figure that has no number stays distinct
    // from one that is 0.
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::LongLong));
}

std::optional<qint64> numberRead(const QVariant &value)
{
    // NULL has to be asked for first: toLongLong() gives 0 for it, and a figure without a number
    // would come back as a real zero.
    return value.isNull() ? std::nullopt : std::optional<qint64>(value.toLongLong());
}

template <std::optional<qint64> RunNumbers::*field>
QVariant runNumberOf(const RunRecord &r)
{
    return storedNumber(r.numbers.*field);
}

template <std::optional<qint64> RunNumbers::*field>
void setRunNumber(RunRecord &r, const QVariant &value)
{
    r.numbers.*field = numberRead(value);
}

// Metres as a real number too, for a reader of the table who wants them so.
template <std::optional<qint64> RunNumbers::*field>
QVariant metresOf(const RunRecord &r)
{
    // The division is done in double to keep the fraction: 12345 hundredths give 123.45. The
    // columns using this have no reader, since the whole hundredths stored beside them are what a
    // record is read from.
    const auto &hundredths = r.numbers.*field;
    return hundredths ? QVariant(double(*hundredths) / 100) : QVariant(QMetaType(QMetaType::Double));
}

template <typename Item, auto field>
QVariant numberOf(const Item &item)
{
    // Widened to 64 bits whatever the member's own type, so one function serves both the narrow
    // counters and the large ones.
    return QVariant(qint64(item.*field));
}

template <typename Item, auto field>
void setNumber(Item &item, const QVariant &value)
{
    // The assignment converts to the member's own type, so a member narrower than 64 bits must be
    // wide enough for what its column may hold.
    item.*field = value.toLongLong();
}

template <QDateTime RunRecord::*field>
QVariant localTimeOf(const RunRecord &r)
{
    return storedTime(r.*field);
}

template <QDateTime RunRecord::*field>
void setLocalTime(RunRecord &r, const QVariant &value)
{
    // Reverses storedTime: the text carries milliseconds and the offset, so the same moment and
    // the same clock reading come back. An empty text parses to an invalid time, which is how an
    // unset goodFrom survives the round trip.
    r.*field = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
}

template <QDateTime RunRecord::*field>
QVariant instantOf(const RunRecord &r)
{
    // The offset drops out here: 12:00 at +03:00 and 09:00 at UTC give the same number, so
    // sessions order rightly across a clock change.
    return (r.*field).toMSecsSinceEpoch();
}

// An instant is bound as milliseconds since 1970; the server keeps it as its own type.
const char *const fromMilliseconds = "to_timestamp(? / 1000.0)";

// The same name can mean different things in the two stores: started_at and ended_at are texts in
// the local file but instants on the server, where the texts are started_local and ended_local. A
// query written for one store can't be reused for the other by changing the table's name. Columns
// without a reader repeat what another column or table already holds.
const JournalTable<RunRecord> runs = {
    "runs",
    "dravo_runs",
    true,
    "id",
    {
        {{"id", "TEXT PRIMARY KEY"}, {"id", "TEXT PRIMARY KEY"}, textOf<&RunRecord::id>, setText<&RunRecord::id>},
        {{"press", text}, {"press", text}, textOf<&RunRecord::press>, setText<&RunRecord::press>},
        // Each time twice: as the press's clock showed it, with its offset from UTC, and as
        // an instant to order and choose by.
        {{"started_at", text}, {"started_local", text}, localTimeOf<&RunRecord::startedAt>,
         setLocalTime<&RunRecord::startedAt>},
        {{"started_utc", "INTEGER NOT NULL"}, {"started_at", "TIMESTAMPTZ NOT NULL", fromMilliseconds},
         instantOf<&RunRecord::startedAt>},
        {{"ended_at", text}, {"ended_local", text}, localTimeOf<&RunRecord::endedAt>, setLocalTime<&RunRecord::endedAt>},
        {{"ended_utc", "INTEGER NOT NULL"}, {"ended_at", "TIMESTAMPTZ NOT NULL", fromMilliseconds},
         instantOf<&RunRecord::endedAt>},
        {{"end_reason", text}, {"end_reason", text}, [](const RunRecord &r) { return QVariant(sessionEndKey(r.end)); },
         [](RunRecord &r, const QVariant &value) {
             // A key this program does not know reads as an interrupted session, so the record can
             // still be shown and is not mistaken for an open one.
             r.end = sessionEndFromKey(value.toString()).value_or(SessionEnd::Interrupted);
         }},
        {{"port", text}, {"port", text}, textOf<&RunRecord::portName>, setText<&RunRecord::portName>},
        {{"device", text}, {"device", text}, textOf<&RunRecord::devicePath>, setText<&RunRecord::devicePath>},
        // Each figure as the window showed it, and the number behind it.
        {{"run_text", text}, {"run_text", text}, textOf<&RunRecord::runText>, setText<&RunRecord::runText>},
        // On the server not "run": the rows' rules there name their argument so.
        {{"run", "INTEGER"}, {"run_number", "BIGINT"}, runNumberOf<&RunNumbers::run>, setRunNumber<&RunNumbers::run>},
        {{"bundle_size", text}, {"bundle_size", text}, textOf<&RunRecord::bundleSize>, setText<&RunRecord::bundleSize>},
        {{"bundle_size_number", "INTEGER"}, {"bundle_size_number", "BIGINT"}, runNumberOf<&RunNumbers::bundleSize>,
         setRunNumber<&RunNumbers::bundleSize>},
        {{"format", text}, {"format", text}, textOf<&RunRecord::format>, setText<&RunRecord::format>},
        {{"format_number", "INTEGER"}, {"format_number", "BIGINT"}, runNumberOf<&RunNumbers::format>,
         setRunNumber<&RunNumbers::format>},
        {{"count_start_text", text}, {"count_start_text", text}, textOf<&RunRecord::countAtStart>,
         setText<&RunRecord::countAtStart>},
        {{"count_start", "INTEGER"}, {"count_start", "BIGINT"}, runNumberOf<&RunNumbers::countAtStart>,
         setRunNumber<&RunNumbers::countAtStart>},
        {{"count_end_text", text}, {"count_end_text", text}, textOf<&RunRecord::countAtEnd>,
         setText<&RunRecord::countAtEnd>},
        {{"count_end", "INTEGER"}, {"count_end", "BIGINT"}, runNumberOf<&RunNumbers::countAtEnd>,
         setRunNumber<&RunNumbers::countAtEnd>},
        {{"linear_text", text}, {"linear_text", text}, textOf<&RunRecord::linearMetres>, setText<&RunRecord::linearMetres>},
        {{"linear", "REAL"}, {"linear", "DOUBLE PRECISION"}, metresOf<&RunNumbers::linearHundredths>},
        {{"linear_hundredths", "INTEGER"}, {"linear_hundredths", "BIGINT"}, runNumberOf<&RunNumbers::linearHundredths>,
         setRunNumber<&RunNumbers::linearHundredths>},
        {{"square_text", text}, {"square_text", text}, textOf<&RunRecord::squareMetres>, setText<&RunRecord::squareMetres>},
        {{"square", "REAL"}, {"square", "DOUBLE PRECISION"}, metresOf<&RunNumbers::squareHundredths>},
        {{"square_hundredths", "INTEGER"}, {"square_hundredths", "BIGINT"}, runNumberOf<&RunNumbers::squareHundredths>,
         setRunNumber<&RunNumbers::squareHundredths>},
        {{"remaining_text", text}, {"remaining_text", text}, textOf<&RunRecord::remaining>, setText<&RunRecord::remaining>},
        {{"remaining", "INTEGER"}, {"remaining", "BIGINT"}, runNumberOf<&RunNumbers::remaining>,
         setRunNumber<&RunNumbers::remaining>},
        // The rows' names for a reader of the table; never read back: the list loses which row
        // a name was in, and a name may hold ", " itself. A record's rows come from its rows.
        {{"destinations", text}, {"destinations", text}, [](const RunRecord &r) { return storedText(r.destinations()); }},
        {{"total_text", text}, {"total_text", text}, textOf<&RunRecord::total>, setText<&RunRecord::total>},
        {{"total", "INTEGER"}, {"total", "BIGINT"}, runNumberOf<&RunNumbers::total>, setRunNumber<&RunNumbers::total>},
        {{"difference_text", text}, {"difference_text", text}, textOf<&RunRecord::difference>,
         setText<&RunRecord::difference>},
        {{"difference", "INTEGER"}, {"difference", "BIGINT"}, runNumberOf<&RunNumbers::difference>,
         setRunNumber<&RunNumbers::difference>},
        {{"job_name", "TEXT NOT NULL DEFAULT ''"}, {"job_name", "TEXT NOT NULL DEFAULT ''"},
         textOf<&RunRecord::jobName>, setText<&RunRecord::jobName>},
        {{"order_number", "TEXT NOT NULL DEFAULT ''"}, {"order_number", "TEXT NOT NULL DEFAULT ''"},
         textOf<&RunRecord::orderNumber>, setText<&RunRecord::orderNumber>},
        {{"device_errors", "INTEGER NOT NULL"}, {"device_errors", "INTEGER NOT NULL"},
         numberOf<RunRecord, &RunRecord::deviceErrors>, setNumber<RunRecord, &RunRecord::deviceErrors>},
        {{"counted_copies", "INTEGER NOT NULL DEFAULT 0"}, {"counted_copies", "BIGINT NOT NULL DEFAULT 0"},
         numberOf<RunRecord, &RunRecord::countedCopies>, setNumber<RunRecord, &RunRecord::countedCopies>},
        {{"counted_linear_hundredths", "INTEGER NOT NULL DEFAULT 0"},
         {"counted_linear_hundredths", "BIGINT NOT NULL DEFAULT 0"},
         numberOf<RunRecord, &RunRecord::countedLinearHundredths>,
         setNumber<RunRecord, &RunRecord::countedLinearHundredths>},
        {{"counted_square_hundredths", "INTEGER NOT NULL DEFAULT 0"},
         {"counted_square_hundredths", "BIGINT NOT NULL DEFAULT 0"},
         numberOf<RunRecord, &RunRecord::countedSquareHundredths>,
         setNumber<RunRecord, &RunRecord::countedSquareHundredths>},
        {{"speed_per_hour", "INTEGER NOT NULL DEFAULT 0"}, {"speed_per_hour", "BIGINT NOT NULL DEFAULT 0"},
         numberOf<RunRecord, &RunRecord::speedPerHour>, setNumber<RunRecord, &RunRecord::speedPerHour>},
        {{"silent_seconds", "INTEGER NOT NULL DEFAULT 0"}, {"silent_seconds", "BIGINT NOT NULL DEFAULT 0"},
         numberOf<RunRecord, &RunRecord::silentSeconds>, setNumber<RunRecord, &RunRecord::silentSeconds>},
        {{"good_from", "TEXT NOT NULL DEFAULT ''"}, {"good_from_local", "TEXT NOT NULL DEFAULT ''"},
         localTimeOf<&RunRecord::goodFrom>, setLocalTime<&RunRecord::goodFrom>},
        {{"waste_copies", "INTEGER NOT NULL DEFAULT 0"}, {"waste_copies", "BIGINT NOT NULL DEFAULT 0"},
         numberOf<RunRecord, &RunRecord::wasteCopies>, setNumber<RunRecord, &RunRecord::wasteCopies>},
        {{"waste_linear_hundredths", "INTEGER NOT NULL DEFAULT 0"},
         {"waste_linear_hundredths", "BIGINT NOT NULL DEFAULT 0"},
         numberOf<RunRecord, &RunRecord::wasteLinearHundredths>,
         setNumber<RunRecord, &RunRecord::wasteLinearHundredths>},
        {{"waste_square_hundredths", "INTEGER NOT NULL DEFAULT 0"},
         {"waste_square_hundredths", "BIGINT NOT NULL DEFAULT 0"},
         numberOf<RunRecord, &RunRecord::wasteSquareHundredths>,
         setNumber<RunRecord, &RunRecord::wasteSquareHundredths>},
        {{"stopped_seconds", "INTEGER NOT NULL DEFAULT 0"}, {"stopped_seconds", "BIGINT NOT NULL DEFAULT 0"},
         numberOf<RunRecord, &RunRecord::stoppedSeconds>, setNumber<RunRecord, &RunRecord::stoppedSeconds>},
    },
    // An open session is rewritten as it goes; a finished record stays as it arrived.
    "end_reason = 'open'",
    // When the press last told of it, by the server's own clock.
    "updated_at",
};

// A row is known by its run and its number, so saving it again replaces what stood there. As
// declared for the server, run_id refers to dravo_runs, so the run has to be stored there before
// its rows.
const JournalTable<RecordRow> rows = {
    "run_rows",
    "dravo_run_rows",
    true,
    "run_id, row",
    {
        {{"run_id", text}, {"run_id", "TEXT NOT NULL REFERENCES dravo_runs (id)"},
         [](const RecordRow &r) { return QVariant(r.runId); },
         [](RecordRow &r, const QVariant &value) { r.runId = value.toString(); }},
        {{"row", "INTEGER NOT NULL"}, {"row", "INTEGER NOT NULL"}, numberOf<RecordRow, &RecordRow::row>,
         setNumber<RecordRow, &RecordRow::row>},
        {{"name", text}, {"name", text}, [](const RecordRow &r) { return storedText(r.destination.name); },
         [](RecordRow &r, const QVariant &value) { r.destination.name = value.toString(); }},
        {{"quantity", text}, {"quantity", text}, [](const RecordRow &r) { return storedText(r.destination.quantity); },
         [](RecordRow &r, const QVariant &value) { r.destination.quantity = value.toString(); }},
        {{"quantity_number", "INTEGER"}, {"quantity_number", "BIGINT"},
         [](const RecordRow &r) { return storedNumber(r.destination.quantityNumber); },
         [](RecordRow &r, const QVariant &value) { r.destination.quantityNumber = numberRead(value); }},
        {{"done", "INTEGER NOT NULL"}, {"done", "BOOLEAN NOT NULL"},
         [](const RecordRow &r) { return QVariant(r.destination.done); },
         [](RecordRow &r, const QVariant &value) { r.destination.done = value.toBool(); }},
    },
};

// In the server's key, "at" is the instant, not the text that bears this name locally; the local
// key is run_id with at_utc. Either way two points of one run in the same millisecond are one
// point. run_id has no reader, so a point read back has an empty runId and the caller must know
// whose timeline it asked for.
const JournalTable<RecordPoint> samples = {
    "samples",
    "dravo_samples",
    // A point once kept stays as it is.
    false,
    "run_id, at",
    {
        {{"run_id", text}, {"run_id", "TEXT NOT NULL REFERENCES dravo_runs (id)"},
         [](const RecordPoint &p) { return QVariant(p.runId); }},
        {{"at", text}, {"at_local", text}, [](const RecordPoint &p) { return QVariant(storedTime(p.sample.at)); },
         [](RecordPoint &p, const QVariant &value) {
             // at_utc is not read, because this text already holds the moment to the millisecond
             // together with its offset.
             p.sample.at = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
         }},
        {{"at_utc", "INTEGER NOT NULL"}, {"at", "TIMESTAMPTZ NOT NULL", fromMilliseconds},
         [](const RecordPoint &p) { return QVariant(p.sample.at.toMSecsSinceEpoch()); }},
        {{"count", "INTEGER NOT NULL"}, {"count", "BIGINT NOT NULL"},
         [](const RecordPoint &p) { return QVariant(p.sample.count); },
         [](RecordPoint &p, const QVariant &value) { p.sample.count = value.toLongLong(); }},
        {{"linear", "REAL NOT NULL"}, {"linear", "DOUBLE PRECISION NOT NULL"},
         [](const RecordPoint &p) { return QVariant(p.sample.linearMetres); },
         [](RecordPoint &p, const QVariant &value) { p.sample.linearMetres = value.toDouble(); }},
    },
};

// A stop's time as kept, as a session's.
template <QDateTime PressStop::*field>
QVariant stopTime(const RecordStop &s)
{
    return storedTime(s.stop.*field);
}

// The two empty strings mean no condition on replacing and no time stamp on the server. The last
// text leaves reason out on purpose: if a stop is saved with its end at 10:05, given a reason,
// then saved again with its end at 10:07, the local row gets the new end and keeps the reason. The
// local key has its own entry because it must match the file's primary key, run_id with
// started_utc, for SQLite to accept it as a conflict target.
const JournalTable<RecordStop> stops = {
    "stops",
    "dravo_stops",
    // Kept as it grows while the press stands, then as it ended; only its reason changes
    // later, given in the history.
    false,
    "run_id, started_at",
    {
        {{"run_id", text}, {"run_id", "TEXT NOT NULL REFERENCES dravo_runs (id)"},
         [](const RecordStop &s) { return QVariant(s.runId); },
         [](RecordStop &s, const QVariant &value) { s.runId = value.toString(); }},
        {{"started_at", text}, {"started_local", text}, stopTime<&PressStop::startedAt>,
         [](RecordStop &s, const QVariant &value) {
             // The key's instant is computed from this field when the stop is written again, so
             // milliseconds lost here would make a second stop instead of updating the first.
             s.stop.startedAt = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
         }},
        {{"started_utc", "INTEGER NOT NULL"}, {"started_at", "TIMESTAMPTZ NOT NULL", fromMilliseconds},
         [](const RecordStop &s) { return QVariant(s.stop.startedAt.toMSecsSinceEpoch()); }},
        {{"ended_at", text}, {"ended_local", text}, stopTime<&PressStop::endedAt>,
         [](RecordStop &s, const QVariant &value) {
             s.stop.endedAt = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
         }},
        {{"ended_utc", "INTEGER NOT NULL"}, {"ended_at", "TIMESTAMPTZ NOT NULL", fromMilliseconds},
         [](const RecordStop &s) { return QVariant(s.stop.endedAt.toMSecsSinceEpoch()); }},
        {{"reason", "TEXT NOT NULL DEFAULT ''"}, {"reason", "TEXT NOT NULL DEFAULT ''"},
         [](const RecordStop &s) { return storedText(s.stop.reason); },
         [](RecordStop &s, const QVariant &value) { s.stop.reason = value.toString(); }},
    },
    "",
    "",
    // The press's own file is where a reason is given; the server takes it from there.
    "ended_local = EXCLUDED.ended_local, ended_at = EXCLUDED.ended_at, reason = EXCLUDED.reason",
    "run_id, started_utc",
    "ended_at = excluded.ended_at, ended_utc = excluded.ended_utc",
};

// A place whose name is null means the store has no such column; callers test the name before
// using the rest.
template <typename Item>
const ColumnPlace &placeIn(JournalStore store, const JournalColumn<Item> &column)
{
    return store == JournalStore::Local ? column.local : column.server;
}

} // namespace

// This accessor and the three after it give references to the constants above, not copies, so a
// caller may keep one.
const JournalTable<RunRecord> &runsTable()
{
    return runs;
}

const JournalTable<RecordRow> &rowsTable()
{
    return rows;
}

const JournalTable<RecordPoint> &samplesTable()
{
    return samples;
}

const JournalTable<RecordStop> &stopsTable()
{
    return stops;
}

QString storedTime(const QDateTime &time)
{
    // Only a time that was never set gets here as invalid; the empty text satisfies the NOT NULL
    // columns and reads back as invalid again.
    if (!time.isValid())
        return QStringLiteral("");
    // Qt writes a local time in ISO form without its offset. Converted to a fixed offset equal to
    // its own, the clock reading stays and the offset is written too, as in 12:00:00.000+03:00.
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

// Builds the statement that stores one item, new or already present. What happens to a present one
// depends on the store and the table: replaced, updated in part or left alone. The values are
// bound afterwards by bindValues for the same store and table.
template <typename Item>
QString insertStatement(JournalStore store, const JournalTable<Item> &table)
{
    QStringList names;
    QStringList placeholders;
    for (const JournalColumn<Item> &column : table.columns) {
        const ColumnPlace &place = placeIn(store, column);
        // bindValues has the same test; if the two differed, later values would slide into their
        // neighbours' columns.
        if (!place.name)
            continue;
        names << QLatin1String(place.name);
        // Usually a bare question mark, but an instant on the server is wrapped in a conversion.
        // Each placeholder must hold exactly one question mark, as bindValues adds one value per
        // column.
        placeholders << QLatin1String(place.placeholder);
    }
    const QString columns = QStringLiteral("%1 (%2) VALUES (%3)")
                                .arg(QLatin1String(table.name(store)), names.join(QStringLiteral(", ")),
                                     placeholders.join(QStringLiteral(", ")));
    if (store == JournalStore::Server) {
        const QString key = QLatin1String(table.serverKey);
        const QString insert = QStringLiteral("INSERT INTO %1 ON CONFLICT (%2) ").arg(columns, key);
        // A table that does not replace either changes just the columns it lists or, with an empty
        // list, leaves the stored row untouched, so sending the same item twice does no harm.
        if (!table.localReplaces)
            return insert + (*table.serverUpdates ? QStringLiteral("DO UPDATE SET ") + QLatin1String(table.serverUpdates)
                                                  : QStringLiteral("DO NOTHING"));
        // The key must be written with a comma and one space between its names, or this split
        // finds no match and the key columns land among the updates.
        const QStringList keyNames = key.split(QStringLiteral(", "));
        QStringList updates;
        for (const QString &name : std::as_const(names)) {
            // For dravo_run_rows the key is run_id and row, so the updates are name, quantity,
            // quantity_number and done, each taken from EXCLUDED, the row that was refused.
            if (!keyNames.contains(name))
                updates << QStringLiteral("%1 = EXCLUDED.%1").arg(name);
        }
        // The stamp is not among the inserted columns, so this sets it only when a row already
        // exists; a first insert leaves it to the table's own default.
        if (*table.serverStamp)
            updates << QStringLiteral("%1 = now()").arg(QLatin1String(table.serverStamp));
        QString statement = insert + QStringLiteral("DO UPDATE SET ") + updates.join(QStringLiteral(", "));
        // The condition looks at the stored row, not the arriving one, and needs the table's name
        // because EXCLUDED has the same columns. A finished state thus replaces an open one, and
        // after that a late open state changes nothing, not even the stamp, while the statement
        // still succeeds.
        if (*table.serverReplacesWhile)
            statement += QStringLiteral(" WHERE %1.%2").arg(QLatin1String(table.serverName),
                                                           QLatin1String(table.serverReplacesWhile));
        return statement;
    }
    // SQLite deletes the old row and inserts a new one, so a local column left out of the table's
    // description would fall back to its default at every save.
    if (table.localReplaces)
        return QStringLiteral("INSERT OR REPLACE INTO ") + columns;
    // Updates in place, so columns not listed keep what the file has.
    if (*table.localUpdates)
        return QStringLiteral("INSERT INTO %1 ON CONFLICT (%2) DO UPDATE SET %3")
            .arg(columns, QLatin1String(table.localKey), QLatin1String(table.localUpdates));
    // A row whose key is already stored is passed over without an error, so the first version
    // stays.
    return QStringLiteral("INSERT OR IGNORE INTO ") + columns;
}

// Binds by position in the order insertStatement named the columns. The query must have been
// prepared from that function's text for the same store; anything bound beforehand would shift
// every value.
template <typename Item>
void bindValues(QSqlQuery &query, JournalStore store, const JournalTable<Item> &table, const Item &item)
{
    for (const JournalColumn<Item> &column : table.columns) {
        if (placeIn(store, column).name)
            query.addBindValue(column.value(item));
    }
}

// Names the columns for a SELECT whose rows go to readItem. Those without a reader are left out,
// so for points on the server this gives "at_local, count, linear".
template <typename Item>
QString readColumns(JournalStore store, const JournalTable<Item> &table)
{
    QStringList names;
    for (const JournalColumn<Item> &column : table.columns) {
        if (column.readBack && placeIn(store, column).name)
            names << QLatin1String(placeIn(store, column).name);
    }
    return names.join(QStringLiteral(", "));
}

// Expects the query to stand on a row and to select the list from readColumns first, for the same
// store; further columns may follow it. A run comes back without its stored destinations, which
// placeRow fills in one by one.
template <typename Item>
Item readItem(JournalStore store, const JournalTable<Item> &table, const QSqlQuery &query)
{
    // Fields that no reader sets keep the values they are constructed with.
    Item item;
    int index = 0;
    for (const JournalColumn<Item> &column : table.columns) {
        // The index moves on only for a column that was selected: for a point, at is 0, count 1
        // and linear 2, though run_id and at_utc stand between them in the description.
        if (column.readBack && placeIn(store, column).name)
            column.readBack(item, query.value(index++));
    }
    return item;
}

// The template bodies are in this source file, so other files can link only to the instances named
// here. A new kind of item needs its own line for each of the four functions.
template QString insertStatement(JournalStore, const JournalTable<RunRecord> &);
template QString insertStatement(JournalStore, const JournalTable<RecordRow> &);
template QString insertStatement(JournalStore, const JournalTable<RecordPoint> &);
template QString insertStatement(JournalStore, const JournalTable<RecordStop> &);
template void bindValues(QSqlQuery &, JournalStore, const JournalTable<RunRecord> &, const RunRecord &);
template void bindValues(QSqlQuery &, JournalStore, const JournalTable<RecordRow> &, const RecordRow &);
template void bindValues(QSqlQuery &, JournalStore, const JournalTable<RecordPoint> &, const RecordPoint &);
template void bindValues(QSqlQuery &, JournalStore, const JournalTable<RecordStop> &, const RecordStop &);
template QString readColumns(JournalStore, const JournalTable<RunRecord> &);
template QString readColumns(JournalStore, const JournalTable<RecordRow> &);
template QString readColumns(JournalStore, const JournalTable<RecordPoint> &);
template QString readColumns(JournalStore, const JournalTable<RecordStop> &);
template RunRecord readItem(JournalStore, const JournalTable<RunRecord> &, const QSqlQuery &);
template RecordRow readItem(JournalStore, const JournalTable<RecordRow> &, const QSqlQuery &);
template RecordPoint readItem(JournalStore, const JournalTable<RecordPoint> &, const QSqlQuery &);
template RecordStop readItem(JournalStore, const JournalTable<RecordStop> &, const QSqlQuery &);

void placeRow(RunRecord &record, const RecordRow &row)
{
    // Stored numbers start at 1 and the list at 0, so row 1 goes to index 0. A number outside the
    // record's rows is ignored, and the list never grows.
    if (row.row >= 1 && row.row <= int(record.rows.size()))
        record.rows[row.row - 1] = row.destination;
}

QList<RecordRow> usedRows(const RunRecord &record)
{
    QList<RecordRow> used;
    for (int index = 0; index < int(record.rows.size()); ++index) {
        // The number is the row's place in the window's list, not among the used ones: with rows 1
        // and 3 filled, 1 and 3 are stored, and the gap is still there when they are read back.
        if (!record.rows[index].isUnused())
            used << RecordRow{record.id, index + 1, record.rows[index]};
    }
    return used;
}

// Picks the rows usedRows leaves out. Writing the used ones does not touch a row stored earlier
// and emptied since, so such rows have to be found separately.
QString unusedRowsWhere(const RunRecord &record)
{
    QStringList unused;
    for (int index = 0; index < int(record.rows.size()); ++index) {
        if (record.rows[index].isUnused())
            unused << QString::number(index + 1);
    }
    // With every row in use there is nothing to pick; the caller must check for the empty text,
    // since a statement with no condition would take in the whole table.
    if (unused.isEmpty())
        return {};
    // With rows 2 and 4 unused this gives "run_id = ? AND row IN (2, 4)". The numbers come from
    // the loop and are written in directly; the run's id is left for the caller to bind.
    return QStringLiteral("run_id = ? AND row IN (%1)").arg(unused.join(QStringLiteral(", ")));
}

} // namespace dravo
