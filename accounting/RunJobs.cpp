/*
 * Gathers sessions into jobs in one pass, comparing each with the last session of its press's
 * latest job. Once a press begins another job, its earlier ones are not taken up again.
 */
#include "accounting/RunJobs.h"

#include <QHash>

namespace dravo {

namespace {

bool sameRows(const RunRecord &a, const RunRecord &b)
{
    for (size_t row = 0; row < a.rows.size(); ++row) {
        if (a.rows[row].name != b.rows[row].name || a.rows[row].quantity != b.rows[row].quantity)
            return false;
    }
    return true;
}

} // namespace

bool continuesJob(const RunRecord &earlier, const RunRecord &later)
{
    if (earlier.runText != later.runText || earlier.bundleSize != later.bundleSize || earlier.format != later.format
        || !sameRows(earlier, later))
        return false;
    const auto &stoppedAt = earlier.numbers.countAtEnd;
    // A stop at 4200 is continued by a start at 4200, not by one at 0. The first test is needed
    // because two missing counts would compare equal.
    return stoppedAt && later.numbers.countAtStart == stoppedAt;
}

QList<RunJob> jobsOf(const QList<RunRecord> &sessions)
{
    QList<RunJob> jobs;
    // The job each press counted last: the sessions of several presses interleave.
    QHash<QString, int> latestJob;
    for (int index = 0; index < sessions.size(); ++index) {
        const RunRecord &session = sessions[index];
        const auto latest = latestJob.constFind(session.press);
        if (latest != latestJob.constEnd() && continuesJob(sessions[jobs[*latest].last()], session)) {
            RunJob &job = jobs[*latest];
            job.sessions << index;
            job.counted.add(session);
            continue;
        }
        RunJob job;
        job.sessions << index;
        job.counted.add(session);
        // The size is taken before the append below, so it is the new job's index; an index stays
        // valid as the list grows.
        latestJob.insert(session.press, int(jobs.size()));
        jobs << std::move(job);
    }
    return jobs;
}

} // namespace dravo
