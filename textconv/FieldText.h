#pragma once

#include "textconv/Exception.h"

#include <QString>
#include <QtGlobal>

namespace dravo {

// Conversions between field texts and numbers. The program's decimal separator
// is always the comma, whatever the machine's locale, so no result depends on it.
namespace fieldtext {

// Leading spaces, one sign, decimal digits, or hexadecimal after "$", "x", "X", "0x", "0X";
// signed 32-bit range. Throws ConversionError "'%s' is not a valid integer value".
qint32 parseInteger(const QString &text);
QString notAnIntegerMessage(const QString &text);
// The same for a field the operator fills in, named as the operator knows it: a failure
// throws OperatorFieldError.
qint32 parseOperatorInteger(const QString &text, const QString &field);

// Plain decimal digits with a leading "-" when negative.
QString integerText(qint64 value);

// Blanks around, an optional sign, digits with a decimal comma, an optional exponent.
// Throws ConversionError "'%s' is not a valid floating point value".
long double parseReal(const QString &text);

// The general text: at most 15 significant digits rounded half up, no trailing zeros,
// decimal comma; plain while the value lies between 1E-4 and below 1E15, else as in "1E-5".
QString generalText(long double value);

// A real number that is not zero is true; else "True" or "False" in any letter case.
// Throws ConversionError "'%s' is not a valid boolean value".
bool parseBoolean(const QString &text);

// Whole bundles: the general text of the real quotient cut at its comma ("-0" for a small
// negative quotient).
QString wholeQuotient(qint32 dividend, qint32 divisor);

} // namespace fieldtext

} // namespace dravo
