/*
 * Turns field texts into numbers and back, with the comma as decimal separator. The parsers walk
 * the characters themselves and accept a text only when it is used up to its end; a failure leaves
 * as a ConversionError quoting the whole text. Real numbers are rewritten with a point and read by
 * the C library under the C locale, while generalText lays out its digits by hand. The operator,
 * boolean and quotient functions build on these.
 */
#include "textconv/FieldText.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <locale.h>
#include <string>

namespace dravo {

namespace fieldtext {
namespace {

[[noreturn]] void throwNotInteger(const QString &text)
{
    throw ConversionError(notAnIntegerMessage(text));
}

[[noreturn]] void throwNotFloat(const QString &text)
{
    throw ConversionError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}

// Gives -1 for a character that is no digit in this base: "F" is 15 in base 16 but -1 in base 10.
int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int value = -1;
    if (u >= u'0' && u <= u'9')
        value = u - u'0';
    else if (u >= u'a' && u <= u'f')
        value = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        value = u - u'A' + 10;
    return value < base ? value : -1;
}

// Narrower than QChar::isDigit(), which takes digits of other scripts too; parseReal casts what
// passes here to char, so it must be ASCII.
bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Parses with the C locale whatever the process locale says (Qt sets it from the
// environment at start-up).
long double parseCLocale(const std::string &text)
{
#ifdef Q_OS_WIN
    // Qt leaves the C runtime's locale at "C" on Windows.
    return std::strtold(text.c_str(), nullptr);
#else
    // Made on the first call and kept for the life of the process.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    return strtold_l(text.c_str(), nullptr, cLocale);
#endif
}

} // namespace

QString notAnIntegerMessage(const QString &text)
{
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

// Reads sign, then base prefix, then digits, so "-$10" gives -16. A leading zero alone does not
// change the base: "010" is 10. Trailing spaces are refused, unlike in parseReal.
qint32 parseInteger(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < n && (text[i] == QLatin1Char('$') || text[i] == QLatin1Char('x') || text[i] == QLatin1Char('X'))) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == QLatin1Char('0')
               && (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    // Nothing after the spaces, sign or prefix: "", "-" and "0x" are no numbers.
    if (i == n)
        throwNotInteger(text);
    // The negative side reaches one further: "-2147483648" passes, "2147483648" does not.
    // Hexadecimal has the same limit, so "$80000000" is refused rather than wrapped to a negative
    // number.
    const qint64 limit = negative ? qint64(1) << 31 : (qint64(1) << 31) - 1;
    qint64 magnitude = 0;
    for (; i < n; ++i) {
        const int digit = digitValue(text[i], base);
        if (digit < 0)
            throwNotInteger(text);
        magnitude = magnitude * base + digit;
        // Checked after each digit, so the magnitude stays far below the 64-bit limit however long
        // the text is.
        if (magnitude > limit)
            throwNotInteger(text);
    }
    return qint32(negative ? -magnitude : magnitude);
}

// The new error is still a ConversionError with the same message, so handlers of the base type go
// on catching it.
qint32 parseOperatorInteger(const QString &text, const QString &field)
{
    try {
        return parseInteger(text);
    } catch (const ConversionError &conversion) {
        throw OperatorFieldError(conversion, field, text);
    }
}

QString integerText(qint64 value)
{
    return QString::number(value);
}

// Copies the accepted characters into a plain ASCII text for strtold, so " -1,5E3 " becomes
// "-1.5e3". A point in the input is refused.
long double parseReal(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&] {
        while (i < n && text[i] == QLatin1Char(' '))
            ++i;
    };
    skipBlanks();
    std::string plain;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        plain += char(text[i++].unicode());
    int mantissaDigits = 0;
    for (; i < n && isAsciiDigit(text[i]); ++i, ++mantissaDigits)
        plain += char(text[i].unicode());
    if (i < n && text[i] == QLatin1Char(',')) {
        plain += '.';
        for (++i; i < n && isAsciiDigit(text[i]); ++i, ++mantissaDigits)
            plain += char(text[i].unicode());
    }
    // Digits on either side of the comma will do: ",5" and "5," pass, a lone "," does not.
    if (mantissaDigits == 0)
        throwNotFloat(text);
    if (i < n && (text[i] == QLatin1Char('E') || text[i] == QLatin1Char('e'))) {
        plain += 'e';
        ++i;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            plain += char(text[i++].unicode());
        int exponentDigits = 0;
        for (; i < n && isAsciiDigit(text[i]); ++i, ++exponentDigits)
            plain += char(text[i].unicode());
        if (exponentDigits == 0)
            throwNotFloat(text);
    }
    skipBlanks();
    // Something other than blanks is left over, as in "1,5x" or "1 2".
    if (i != n)
        throwNotFloat(text);
    const long double value = parseCLocale(plain);
    // An exponent too large for the type, as in "1E9999", comes back infinite and counts as no
    // number.
    if (!std::isfinite(value))
        throwNotFloat(text);
    return value;
}

QString generalText(long double value)
{
    // Taken first because zero has no leading significant digit to lay out; negative zero also
    // gives "0".
    if (value == 0)
        return QStringLiteral("0");
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");

    // Eighteen significant digits first, as an extended value carries, then half up to fifteen.
    constexpr int carriedDigits = 18;
    constexpr int shownDigits = 15;
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific, carriedDigits - 1);
    const std::string scientific(buffer, result.ptr);
    const auto ePos = scientific.find('e');
    // Drops the point after the first digit: "1.25...e+01" leaves the digits "125..." and the
    // exponent 1.
    std::string digits = scientific.substr(0, 1) + scientific.substr(2, ePos - 2);
    int exponent = std::stoi(scientific.substr(ePos + 1));

    // Index 15 is the sixteenth digit, the first one not shown.
    const bool roundUp = digits[shownDigits] >= '5';
    digits.resize(shownDigits);
    if (roundUp) {
        int k = shownDigits - 1;
        // Carries through the nines: ...1299 rounded up becomes ...1300.
        while (k >= 0 && digits[k] == '9')
            digits[k--] = '0';
        if (k >= 0) {
            ++digits[k];
        } else {
            // All fifteen digits were nines: they become 1 and zeros, one power of ten higher,
            // with the length kept at fifteen.
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        }
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string text = value < 0 ? "-" : "";
    // For 12,5 the exponent is 1, so two digits stand before the comma; for 0,0001 it is -4,
    // giving -3 and three zeros after "0,".
    const int digitsBeforeComma = exponent + 1;
    if (digitsBeforeComma > shownDigits || digitsBeforeComma < -3) {
        text += digits[0];
        if (digits.size() > 1)
            text += ',' + digits.substr(1);
        text += 'E' + std::to_string(exponent);
    } else if (digitsBeforeComma <= 0) {
        text += "0," + std::string(-digitsBeforeComma, '0') + digits;
    } else if (digitsBeforeComma >= int(digits.size())) {
        text += digits + std::string(digitsBeforeComma - digits.size(), '0');
    } else {
        text += digits.substr(0, digitsBeforeComma) + ',' + digits.substr(digitsBeforeComma);
    }
    return QString::fromLatin1(text);
}

// Tries the number first, so "0,0" is false and "-1" true. Blanks are allowed only around numbers:
// " 1 " passes, " True" throws.
bool parseBoolean(const QString &text)
{
    try {
        return parseReal(text) != 0;
    } catch (const ConversionError &) {
    }
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    throw ConversionError(QStringLiteral("'%1' is not a valid boolean value").arg(text));
}

// Cuts toward zero without rounding: 7 by 2 is "3,5" and gives "3", -1 by 2 is "-0,5" and gives
// "-0".
QString wholeQuotient(qint32 dividend, qint32 divisor)
{
    const QString general = generalText(static_cast<long double>(dividend) / divisor);
    const qsizetype comma = general.indexOf(QLatin1Char(','));
    return comma < 0 ? general : general.left(comma);
}

} // namespace fieldtext

} // namespace dravo
