#include "journal/StartUpSql.h"

#include "journal/RecordColumns.h"

namespace dravo {

QString queueSessionsEndedAsSql()
{
    return QStringLiteral("INSERT INTO server_outbox (run_id, queued_utc) SELECT id, ? FROM runs"
                          " WHERE end_reason = ? ON CONFLICT (run_id) DO UPDATE SET revision = revision + 1");
}

QString markSessionsEndedAsSql()
{
    return QStringLiteral("UPDATE runs SET end_reason = ? WHERE end_reason = ?");
}

QString endTimelinesAtRecordsSql()
{
    // A point at the very moment of the end that says otherwise gives way to the record.
    return QStringLiteral("INSERT OR REPLACE INTO samples (run_id, at, at_utc, count, linear)"
                          " SELECT r.id, r.ended_at, r.ended_utc, r.count_end, coalesce(r.linear, 0) FROM runs r"
                          " WHERE r.end_reason = ? AND r.count_end IS NOT NULL AND NOT EXISTS ("
                          "  SELECT 1 FROM samples s WHERE s.run_id = r.id"
                          "  AND s.count = r.count_end AND s.linear = coalesce(r.linear, 0)"
                          "  AND s.at_utc = (SELECT max(at_utc) FROM samples WHERE run_id = r.id))");
}

QString lastSessionSql()
{
    // Read backwards along runs_by_start: one entry, however many sessions are kept.
    return QStringLiteral("SELECT %1 FROM runs ORDER BY started_utc DESC LIMIT 1")
        .arg(readColumns(JournalStore::Local, runsTable()));
}

QString sessionSql()
{
    return QStringLiteral("SELECT %1 FROM runs WHERE id = ?").arg(readColumns(JournalStore::Local, runsTable()));
}

} // namespace dravo
