#pragma once

#include "accounting/CountedFigures.h"
#include "journal/RunRecord.h"

#include <QList>

namespace dravo {

// A job: the sessions of one press that count one run, one after another. Counting stops
// and goes on for many reasons (the mode button, a device lost and found, the program
// started again); the history shows the job once, with its sessions under it.
struct RunJob
{
    QList<int> sessions; // indices into the history's sessions, in the order they started
    CountedFigures counted; // its sessions' counted figures added up

    int first() const { return sessions.first(); }
    int last() const { return sessions.last(); }
};

// Whether `later`, the next session of the same press, goes on with the job of `earlier`:
// the same run, bundle size, format and destination rows (names and quantities; a row
// done since does not matter), and counting resumed at the count where the earlier one
// stopped.
bool continuesJob(const RunRecord &earlier, const RunRecord &later);

// The sessions, in the order they started, gathered into jobs in one pass; the jobs in
// the order of their first sessions. Each session is in exactly one job.
QList<RunJob> jobsOf(const QList<RunRecord> &sessions);

} // namespace dravo
