/*
 * Sums copies, metres, waste and stopped time field by field, with a session's figures going
 * through the same addition as a ready total.
 */
#include "accounting/CountedFigures.h"

namespace dravo {

void CountedFigures::add(const RunRecord &session)
{
    // The braces fill the struct by position, so this list must follow the declaration order in
    // CountedFigures.
    add(CountedFigures{session.countedCopies, session.countedLinearHundredths, session.countedSquareHundredths,
                       session.wasteCopies, session.wasteLinearHundredths, session.wasteSquareHundredths,
                       session.stoppedSeconds});
}

void CountedFigures::add(const CountedFigures &other)
{
    copies += other.copies;
    linearHundredths += other.linearHundredths;
    squareHundredths += other.squareHundredths;
    wasteCopies += other.wasteCopies;
    wasteLinearHundredths += other.wasteLinearHundredths;
    wasteSquareHundredths += other.wasteSquareHundredths;
    stoppedSeconds += other.stoppedSeconds;
}

} // namespace dravo
