#include "counting/Metres.h"

#include "textconv/FigureText.h"

#include <cmath>
#include <cstdlib>

namespace {

// Millimetres per unit of the length count.
constexpr long double millimetresPerUnit = 387.359L;
// The divisors are single-precision constants.
constexpr float millimetresPerMetre = 1000.0f;
constexpr float centimetresPerMetre = 100.0f;
constexpr float fourDecimalsScale = 10000.0f;

} // namespace

long double linearMetres(qint32 lengthCount)
{
    return lengthCount * millimetresPerUnit / millimetresPerMetre;
}

long double squareMetres(qint32 formatCentimetres, long double linear)
{
    const long double widthMetres = formatCentimetres / static_cast<long double>(centimetresPerMetre);
    return widthMetres * linear;
}

QString decimalText(double value)
{
    const long long units = std::llrintl(static_cast<long double>(value) * fourDecimalsScale);
    const long long hundredths = (std::llabs(units) + 50) / 100;
    // A value that rounds to nothing keeps its sign: "-0,00".
    return (units < 0 ? QStringLiteral("-") : QString()) + hundredthsText(hundredths);
}
