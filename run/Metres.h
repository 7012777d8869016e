#pragma once

#include <QString>
#include <QtGlobal>

namespace dravo {

// Paper arithmetic in 80-bit extended precision, as the counter's figures were specified.

// Linear metres of a length count: the count times 387.359 mm, then divided by 1000.
long double linearMetres(qint32 lengthCount);

// Square metres of a paper width in centimetres and a length in metres.
long double squareMetres(qint32 formatCentimetres, long double linear);

// Two decimals with a decimal comma: first rounded to four decimals (ties to even), then
// half up to two, so 2,675 gives 2,68 and 0,03125 gives 0,03.
QString decimalText(double value);

// The metres a window shows of a figure, in hundredths: the general text of the figure read
// back, then rounded as decimalText rounds it (its text is hundredthsText of the result,
// but for a value rounding to nothing from below, which no length count gives).
qint64 shownHundredths(long double metres);
// Square metres of a width and the linear metres as shown, in hundredths the same way.
qint64 shownSquareHundredths(qint32 formatCentimetres, qint64 linearHundredths);

} // namespace dravo
