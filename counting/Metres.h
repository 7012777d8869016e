#pragma once

#include <QString>
#include <QtGlobal>

// Paper arithmetic in 80-bit extended precision, as the counter's figures were specified.

// Linear metres of a length count: the count times 387.359 mm, then divided by 1000.
long double linearMetres(qint32 lengthCount);

// Square metres of a paper width in centimetres and a length in metres.
long double squareMetres(qint32 formatCentimetres, long double linear);

// Two decimals with a decimal comma: first rounded to four decimals (ties to even), then
// half up to two, so 2,675 gives 2,68 and 0,03125 gives 0,03.
QString decimalText(double value);
