#pragma once

#include <QString>

namespace dravo {

// The statements each start of the press's journal runs before it answers the window: each
// is answered from an index, so that a start costs the same on a journal of years as on a
// new one. Parameters are bound in the order the comments give.

// Queues the sessions left open for the shared journal: (queued_utc, end_reason).
QString queueSessionsEndedAsSql();
// Marks the sessions left open as ended otherwise: (new end_reason, end_reason).
QString markSessionsEndedAsSql();
// Gives each session ended as given a last timeline point at its record's end: (end_reason).
QString endTimelinesAtRecordsSql();
// The session started last, whatever ended it: no parameter.
QString lastSessionSql();
// One session by its id: (id).
QString sessionSql();

} // namespace dravo
