#pragma once

#include "journal/RunRecord.h"

#include <QList>
#include <QString>

// What a read of the history gave: the records, or none and why, in words for the window.
struct RunsRead
{
    QList<RunRecord> runs;
    QString problem;
};

struct SamplesRead
{
    QList<CountSample> samples;
    QString problem;
};
