#pragma once

#include "accounting/SessionShifts.h"
#include "journal/RunRecord.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace dravo {

// What a read of the history gave: the records, or none and why, in words for the window.
struct RunsRead
{
    QList<RunRecord> runs;
    QString problem;
    SessionTimelines timelines; // of the runs that ran over a shift boundary
};

// The timelines of a job's sessions one after another, or of one session.
struct SamplesRead
{
    QList<CountSample> samples;
    QList<int> sessionStarts; // the points that begin a later session
    QString problem;
};

// A journal the history reads: the press's own file or the shared server. It is made, used
// and destroyed on the reading thread, where its connection belongs. Each read throws
// Exception with a message for the window.
class HistorySource
{
public:
    virtual ~HistorySource() = default;

    // The sessions started in the range, in the order they started.
    virtual QList<RunRecord> runsStartedBetween(const QDateTime &from, const QDateTime &to) = 0;
    virtual QList<CountSample> samplesOf(const QString &runId) = 0;
};

} // namespace dravo
