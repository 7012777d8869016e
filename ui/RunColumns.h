#pragma once

#include "journal/RunRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

// The history's columns, as the window, the CSV file and the shift report show them.
enum class RunColumn { Press, Date, Start, Duration, Run, Counted, Difference, LinearMetres, SquareMetres, Format, Destinations };

// The press's name only when the runs of several presses are shown.
QList<RunColumn> runColumns(bool withPress);
QString columnCaption(RunColumn column);
QString cellText(const RunRecord &run, RunColumn column);
bool isFigure(RunColumn column); // set right-aligned

// The header, then a row per run.
QList<QStringList> runTable(const QList<RunRecord> &runs, const QList<RunColumn> &columns);
