#pragma once

#include "journal/RunRecord.h"

#include <QList>
#include <QVariant>

class QSqlQuery;

namespace dravo {

// The two databases a record is kept in: the press's own SQLite file and the works's shared
// PostgreSQL journal.
enum class JournalStore { Local, Server };

// A column as one of the databases keeps it; no name where that database has no such column.
struct ColumnPlace
{
    const char *name = nullptr;
    const char *type = nullptr;
    // How its bound value is written in a statement.
    const char *placeholder = "?";
};

// A column of a journal table, described once for both databases: where each keeps it, the
// value it takes from what is kept and, for a column read back, how the value goes back.
// Every statement that writes or lists a table is made from its columns, so the two
// databases cannot keep a record differently.
template <typename Item>
struct JournalColumn
{
    ColumnPlace local;
    ColumnPlace server;
    QVariant (*value)(const Item &);
    void (*readBack)(Item &, const QVariant &) = nullptr;
};

template <typename Item>
struct JournalTable
{
    const char *localName;
    const char *serverName;
    // Locally a later state of a row replaces the one kept (a session is rewritten as it
    // goes), or the kept one stays. On the server, by this key, a later state replaces the
    // kept one too, where the kept row answers `serverReplacesWhile` (empty: always).
    bool localReplaces;
    const char *serverKey;
    QList<JournalColumn<Item>> columns;
    const char *serverReplacesWhile = "";
    // A column the server sets to its own time whenever it writes the row; none if empty.
    const char *serverStamp = "";
    // For a table kept as first written: what the server updates all the same when the row
    // comes again (empty: nothing), and what the press's file does, by its key.
    const char *serverUpdates = "";
    const char *localKey = "";
    const char *localUpdates = "";

    const char *name(JournalStore store) const { return store == JournalStore::Local ? localName : serverName; }
};

// A destination row of a record, numbered from 1, and a point of its timeline.
struct RecordRow
{
    QString runId;
    int row = 0;
    DestinationRowRecord destination;
};

struct RecordPoint
{
    QString runId;
    CountSample sample;
};

struct RecordStop
{
    QString runId;
    PressStop stop;
};

const JournalTable<RunRecord> &runsTable();
const JournalTable<RecordRow> &rowsTable();
// A row read back in its place in the record; a number out of the rows' range is left out.
void placeRow(RunRecord &record, const RecordRow &row);
// The rows a record keeps: those the window used, with their numbers. A row not used is not
// kept; it reads back as one not used.
QList<RecordRow> usedRows(const RunRecord &record);
// Which of the record's rows are not used now (an earlier state of it may have kept them), as
// a condition on the rows' table with the record's id to bind; empty when it uses every row.
QString unusedRowsWhere(const RunRecord &record);
const JournalTable<RecordPoint> &samplesTable();
const JournalTable<RecordStop> &stopsTable();

// The statement that keeps an item, with a placeholder for each bound value.
template <typename Item>
QString insertStatement(JournalStore store, const JournalTable<Item> &table);
template <typename Item>
void bindValues(QSqlQuery &query, JournalStore store, const JournalTable<Item> &table, const Item &item);
// The columns read back, in order ("id, press, started_at, ..."), and an item read from them;
// a record read this way has no rows: they are read from the rows' table.
template <typename Item>
QString readColumns(JournalStore store, const JournalTable<Item> &table);
template <typename Item>
Item readItem(JournalStore store, const JournalTable<Item> &table, const QSqlQuery &query);

// A local time as kept: ISO 8601 with milliseconds and its offset from UTC.
QString storedTime(const QDateTime &time);

} // namespace dravo
