#pragma once

#include "accounting/RunJobs.h"
#include "accounting/SessionRecords.h"

namespace dravo {

// Sessions of jobs: one job split into sessions the ways a press splits them, and another.

// A session of the run "1000" to two destinations, from one count to another; `copies` is
// what the counter moved, which a reset of the counter makes more than the difference.
inline RunRecord session(const QString &id, const QDateTime &start, int minutes, qint64 atStart, qint64 atEnd, qint64 copies,
                  SessionEnd end)
{
    RunRecord r = finishedRun(id, start, minutes, QStringLiteral("1000"), QString::number(atEnd), QString(), QString(),
                              {QStringLiteral("ЦЕНТР"), QStringLiteral("СЕВЕР")});
    r.end = end;
    r.countAtStart = QString::number(atStart);
    r.countedCopies = copies;
    // About 0,39 m a copy, 0,33 m² on the web.
    r.countedLinearHundredths = copies * 39;
    r.countedSquareHundredths = copies * 33;
    fillNumbersFromTexts(r);
    return r;
}

inline QList<QList<int>> sessionsOfJobs(const QList<RunRecord> &sessions)
{
    QList<QList<int>> jobs;
    for (const RunJob &job : jobsOf(sessions))
        jobs << job.sessions;
    return jobs;
}

// One job of 1,000 copies in four sessions, the mode button pressed, the device lost, the
// program closed, the counter reset in the third (550 → 600, then from 0 to 200), and a
// second job of 2,000 after it in the night shift. Their end counts add up to 3,450.
inline QList<RunRecord> jobInFourSessionsAndAnother()
{
    RunRecord other = finishedRun(QStringLiteral("other"), localTime(13, 21, 0), 60, QStringLiteral("2000"),
                                  QStringLiteral("2000"), QString(), QString(), {QStringLiteral("ЮГ")});
    other.countedLinearHundredths = 2000 * 39;
    other.countedSquareHundredths = 2000 * 33;
    return {
        session("s1", localTime(13, 9, 0), 20, 0, 300, 300, SessionEnd::Operator),
        session("s2", localTime(13, 9, 25), 15, 300, 550, 250, SessionEnd::DeviceLost),
        session("s3", localTime(13, 19, 50), 20, 550, 200, 250, SessionEnd::ProgramClosed),
        session("s4", localTime(13, 20, 30), 10, 200, 400, 200, SessionEnd::Operator),
        other,
    };
}

// The same, the second job named, with make-ready in the first job's first session and a
// stop in its second and in its last.
inline QList<RunRecord> namedJobsWithWasteAndStops()
{
    QList<RunRecord> sessions = jobInFourSessionsAndAnother();
    sessions[4].jobName = QStringLiteral("Вечерка");
    sessions[4].orderNumber = QStringLiteral("А-17");
    sessions[0].wasteCopies = 30;
    sessions[0].wasteLinearHundredths = 1170;
    sessions[0].wasteSquareHundredths = 990;
    sessions[1].stoppedSeconds = 90;
    sessions[3].stoppedSeconds = 3600 + 65;
    return sessions;
}

} // namespace dravo
