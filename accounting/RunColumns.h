#pragma once

#include "accounting/RunJobs.h"
#include "journal/RunRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace dravo {

// The history's columns, as the window, the CSV file and the shift report show them.
enum class RunColumn {
    Press, Job, Session, Date, Start, Duration, Run, Counted, Difference, LinearMetres, SquareMetres, Format, End,
    Destinations, JobName, OrderNumber, Good, GoodSquareMetres, Waste, WasteSquareMetres, WasteShare, Stopped
};

// The window's and the report's: the press's name only when the runs of several presses
// are shown.
QList<RunColumn> runColumns(bool withPress);
QString columnCaption(RunColumn column);
bool isFigure(RunColumn column); // set right-aligned

// A job's line: from its first start to its last end, its run, what its sessions counted
// together and the difference from the run, how its last session ended.
QString jobCellText(const QList<RunRecord> &sessions, const RunJob &job, RunColumn column);
// A session's own figures (date, start, duration, counted copies and metres, its end); the
// job's texts are empty.
QString sessionCellText(const RunRecord &session, RunColumn column);

// The CSV file's table, the header first: a row per session with its job's number and its
// own number in the job, so a spreadsheet adds every column up without a figure twice. A
// session's copies and metres are on its own row; the job's run and difference, figures of
// the job, only on its first session's row; its texts (format, destinations) on each.
// Russian in every language of the program.
QList<QStringList> csvTable(const QList<RunRecord> &sessions, const QList<RunJob> &jobs, bool withPress);

} // namespace dravo
