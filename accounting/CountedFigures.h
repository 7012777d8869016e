#pragma once

#include "journal/RunRecord.h"

#include <QString>

namespace dravo {

// What the counter moved, added up over sessions: copies, and the two metres in hundredths
// so that no sum drifts from the figures each session shows. 64 bits: a year of a busy
// press is far from their end.
struct CountedFigures
{
    qint64 copies = 0;
    qint64 linearHundredths = 0;
    qint64 squareHundredths = 0;
    // Of those, counted before the make-ready marks.
    qint64 wasteCopies = 0;
    qint64 wasteLinearHundredths = 0;
    qint64 wasteSquareHundredths = 0;
    qint64 stoppedSeconds = 0;

    void add(const RunRecord &session);
    void add(const CountedFigures &other);
    qint64 goodCopies() const { return copies - wasteCopies; }
    qint64 goodSquareHundredths() const { return squareHundredths - wasteSquareHundredths; }
};

} // namespace dravo
