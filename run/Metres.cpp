#include "run/Metres.h"

#include "textconv/FieldText.h"
#include "textconv/FigureText.h"

#include <cmath>
#include <cstdlib>

namespace dravo {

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

namespace {

// First to four decimals (ties to even), then half up to two.
long long fourDecimalUnits(double value)
{
    return std::llrintl(static_cast<long double>(value) * fourDecimalsScale);
}

long long twoDecimalsOfUnits(long long units)
{
    return (std::llabs(units) + 50) / 100;
}

} // namespace

QString decimalText(double value)
{
    const long long units = fourDecimalUnits(value);
    const long long hundredths = twoDecimalsOfUnits(units);
    // A value that rounds to nothing keeps its sign: "-0,00".
    return (units < 0 ? QStringLiteral("-") : QString()) + hundredthsText(hundredths);
}

qint64 shownHundredths(long double metres)
{
    const double general = double(fieldtext::parseReal(fieldtext::generalText(metres)));
    const long long units = fourDecimalUnits(general);
    const long long hundredths = twoDecimalsOfUnits(units);
    return units < 0 ? -hundredths : hundredths;
}

qint64 shownSquareHundredths(qint32 formatCentimetres, qint64 linearHundredths)
{
    // The two-decimal text read back is the nearest long double to the hundredths over 100,
    // as is their quotient.
    const long double shownLinear = static_cast<long double>(linearHundredths) / 100;
    return shownHundredths(squareMetres(formatCentimetres, shownLinear));
}

} // namespace dravo
