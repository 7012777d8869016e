/*
 * Adds up counter figures as integers and turns them into text, with a decimal comma, only at the
 * end.
 */
#include "ui/CountedFigures.h"

#include <cstdlib>

void CountedFigures::add(const RunRecord &session)
{
    // The values go in by position, so their order must match the order of the fields.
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

// Without a positive whole there is no percentage and the text is empty. 1 of 16 gives (2000 + 16)
// / 32 = 63 tenths, shown as 6,3.
QString percentText(qint64 part, qint64 whole)
{
    if (whole <= 0)
        return {};
    // Tenths of a per cent, rounded half up, in integers: no figure drifts.
    const qint64 tenths = (part * 1000 * 2 + whole) / (whole * 2);
    return QStringLiteral("%1,%2").arg(tenths / 10).arg(tenths % 10);
}

QString secondsText(qint64 seconds)
{
    if (seconds < 0)
        return {};
    // 3661 seconds read 1:01:01; hours are neither padded nor wrapped at 24.
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString hundredthsText(qint64 hundredths)
{
    // The sign is written separately, because -5 / 100 is 0 and would lose it: -5 reads -0,05.
    const qint64 size = std::llabs(hundredths);
    return QStringLiteral("%1%2,%3")
        .arg(hundredths < 0 ? QStringLiteral("-") : QString())
        .arg(size / 100)
        .arg(size % 100, 2, 10, QLatin1Char('0'));
}
