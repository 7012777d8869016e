#pragma once

#include "journal/RunRecord.h"

#include <QString>

// What the counter moved, added up over sessions: copies, and the two metres in hundredths
// so that no sum drifts from the figures each session shows. 64 bits: a year of a busy
// press is far from their end.
struct CountedFigures
{
    qint64 copies = 0;
    qint64 linearHundredths = 0;
    qint64 squareHundredths = 0;

    void add(const RunRecord &session);
};

// "1234,56" from 123456 hundredths, as the counter's own metres read.
QString hundredthsText(qint64 hundredths);
