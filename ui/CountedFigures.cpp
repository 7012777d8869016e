#include "ui/CountedFigures.h"

#include <cstdlib>

void CountedFigures::add(const RunRecord &session)
{
    copies += session.countedCopies;
    linearHundredths += session.countedLinearHundredths;
    squareHundredths += session.countedSquareHundredths;
}

QString hundredthsText(qint64 hundredths)
{
    const qint64 size = std::llabs(hundredths);
    return QStringLiteral("%1%2,%3")
        .arg(hundredths < 0 ? QStringLiteral("-") : QString())
        .arg(size / 100)
        .arg(size % 100, 2, 10, QLatin1Char('0'));
}
