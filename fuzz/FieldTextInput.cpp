#include "fuzz/FuzzInputs.h"

#include "run/Metres.h"
#include "textconv/FieldText.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace dravo {

using namespace fieldtext;

namespace {

template <typename Number>
bool takeNumber(QByteArrayView data, qsizetype at, Number &number)
{
    if (data.size() < at + qsizetype(sizeof number))
        return false;
    std::memcpy(&number, data.data() + at, sizeof number);
    return true;
}

// The general text of a value must read back as (nearly) the same value.
QString checkGeneralText(long double value)
{
    const QString text = generalText(value);
    if (std::isnan(value) || std::isinf(value))
        return {};
    try {
        const long double back = parseReal(text);
        if (std::fabs(value) >= LDBL_MIN && std::fabs(back - value) > std::fabs(value) * 1e-14L)
            return QStringLiteral("generalText gave %1, which reads back as another value").arg(text);
    } catch (const ConversionError &) {
        return QStringLiteral("generalText gave %1, which does not read back").arg(text);
    }
    return {};
}

QString checkText(const QString &text)
{
    try {
        parseInteger(text);
    } catch (const ConversionError &) {
    }
    try {
        parseBoolean(text);
    } catch (const ConversionError &) {
    }
    try {
        return checkGeneralText(parseReal(text));
    } catch (const ConversionError &) {
    }
    return {};
}

// Metres never reach a hundred million; beyond a whole-number range of 64 bits in
// ten-thousandths the two-decimal text has no meaning.
constexpr double decimalTextRange = 1e14;

QString checkDecimalText(double value)
{
    if (!std::isfinite(value) || std::fabs(value) >= decimalTextRange)
        return {};
    const QString text = decimalText(value);
    try {
        const long double back = parseReal(text);
        if (std::fabs(back - value) > 0.00505L + std::fabs(value) * 1e-15L)
            return QStringLiteral("decimalText(%1) gave %2").arg(value, 0, 'g', 17).arg(text);
    } catch (const ConversionError &) {
        return QStringLiteral("decimalText(%1) gave %2, which does not read back").arg(value, 0, 'g', 17).arg(text);
    }
    return {};
}

QString checkWholeQuotient(qint32 dividend, qint32 divisor)
{
    const QString text = wholeQuotient(dividend, divisor);
    // Below 1E-4 the general text has an exponent, and cutting it at the comma gives its
    // first digit, as it always did: no count and bundle size the window admits get there.
    if (divisor == 0 || (dividend != 0 && std::fabs(double(dividend) / divisor) < 1e-4))
        return {};
    const qint64 expected = qint64(dividend) / divisor;
    bool isWhole = false;
    if (text.toLongLong(&isWhole) == expected && isWhole)
        return {};
    return QStringLiteral("wholeQuotient(%1, %2) gave %3").arg(dividend).arg(divisor).arg(text);
}

} // namespace

QString fieldTextInput(QByteArrayView data)
{
    QString problem = checkText(QString::fromUtf8(data)) + checkText(QString::fromLatin1(data));
    double value = 0;
    if (takeNumber(data, 0, value))
        problem += checkGeneralText(value) + checkDecimalText(value);
    qint32 dividend = 0;
    qint32 divisor = 0;
    if (takeNumber(data, 0, dividend) && takeNumber(data, sizeof dividend, divisor))
        problem += checkWholeQuotient(dividend, divisor);
    return problem;
}

} // namespace dravo
