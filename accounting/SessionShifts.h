#pragma once

#include "accounting/CountedFigures.h"
#include "accounting/ShiftCalendar.h"
#include "journal/RunRecord.h"

#include <QHash>
#include <QList>
#include <QString>

namespace dravo {

// What a session did in one shift: its copies and paper, its waste, how long it ran and
// stood there.
struct SessionShare
{
    ShiftCalendar::Shift shift;
    CountedFigures counted; // its stoppedSeconds are the stopSeconds below
    qint64 runSeconds = 0;
    qint64 stopSeconds = 0;
};

// The timelines of the sessions that ran over a shift boundary, by session id; a session
// without one counts all its copies in the shift it began in.
using SessionTimelines = QHash<QString, QList<CountSample>>;

// Whether a session ran on past the end of the shift it began in.
bool crossesShifts(const RunRecord &session, const ShiftCalendar &calendar);

// The session cut at the shift boundaries it ran over, earliest first; one share for a
// session within a shift. Its time and its stops fall where they happened. Its copies are
// cut by its timeline: what the counter had counted at the timeline's last point at or
// before a boundary belongs to the shifts before it. That point is taken as it is, not
// drawn on to the boundary: a point is taken at most ten seconds apart while the count
// moves, so the copies of those seconds go to the next shift, and no copy is made up. The
// paper and the waste follow the copies. The shares add up to the session's figures
// exactly; without a timeline they all go to the shift it began in.
QList<SessionShare> sharesByShift(const RunRecord &session, const QList<CountSample> &timeline,
                                  const ShiftCalendar &calendar);

} // namespace dravo
