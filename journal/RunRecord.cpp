/*
 * Turns what a counting window showed as text into numbers, and session ends into stored keys and
 * display wording. Both directions of the key lookup and the wording search one table, so they
 * agree. Number parsing reports failure as an empty optional, which fillNumbersFromTexts copies
 * into the record beside the untouched texts.
 */
#include "journal/RunRecord.h"

#include "textconv/FieldText.h"
#include "textconv/Wording.h"

#include <cmath>

namespace dravo {

namespace {

struct EndName
{
    SessionEnd end;
    const char *key;
    const char *text;
};

// Each end needs a row here: one without it gets an empty key and an empty text. Keys are matched
// exactly when read back, so renaming one leaves records stored under the old key unrecognised.
// The texts are only marked here and translated on each call, under the same "RunRecord" context.
const EndName endNames[] = {
    {SessionEnd::Open, "open", QT_TRANSLATE_NOOP("RunRecord", "идет")},
    {SessionEnd::Operator, "operator", QT_TRANSLATE_NOOP("RunRecord", "оператор")},
    {SessionEnd::DeviceLost, "device_lost", QT_TRANSLATE_NOOP("RunRecord", "потеря связи")},
    {SessionEnd::ProgramClosed, "program_closed", QT_TRANSLATE_NOOP("RunRecord", "закрытие программы")},
    {SessionEnd::Interrupted, "interrupted", QT_TRANSLATE_NOOP("RunRecord", "прервано")},
    {SessionEnd::Unheard, "unheard", QT_TRANSLATE_NOOP("RunRecord", "не отвечает")},
};

} // namespace

QString sessionEndKey(SessionEnd end)
{
    for (const EndName &name : endNames) {
        if (name.end == end)
            return QLatin1String(name.key);
    }
    return {};
}

std::optional<SessionEnd> sessionEndFromKey(const QString &key)
{
    for (const EndName &name : endNames) {
        if (key == QLatin1String(name.key))
            return name.end;
    }
    return std::nullopt;
}

QString sessionEndText(SessionEnd end)
{
    for (const EndName &name : endNames) {
        if (name.end == end)
            return wording("RunRecord", name.text);
    }
    return {};
}

std::optional<qint64> integerOf(const QString &fieldText)
{
    try {
        return fieldtext::parseInteger(fieldText);
    } catch (const ConversionError &) {
        return std::nullopt;
    }
}

std::optional<double> realOf(const QString &fieldText)
{
    try {
        return double(fieldtext::parseReal(fieldText));
    } catch (const ConversionError &) {
        return std::nullopt;
    }
}

std::optional<qint64> metresInHundredths(const QString &fieldText)
{
    // The negated comparison also turns away NaN, which a plain >= test would let through to
    // llround.
    const auto value = realOf(fieldText);
    // Far beyond any press's paper, and beyond what a 64-bit count of hundredths holds.
    if (!value || !(std::abs(*value) < 1e15))
        return std::nullopt;
    // Rounded, not cut: 0.29 * 100 is 28.999... in a double and must give 29.
    return std::llround(*value * 100);
}

std::optional<qint64> givenIntegerOf(const QString &fieldText)
{
    return integerOf(fieldText.trimmed());
}

void fillNumbersFromTexts(RunRecord &record)
{
    RunNumbers &numbers = record.numbers;
    numbers.run = integerOf(record.runText);
    numbers.bundleSize = givenIntegerOf(record.bundleSize);
    numbers.format = integerOf(record.format);
    numbers.countAtStart = integerOf(record.countAtStart);
    numbers.countAtEnd = integerOf(record.countAtEnd);
    numbers.linearHundredths = metresInHundredths(record.linearMetres);
    numbers.squareHundredths = metresInHundredths(record.squareMetres);
    numbers.remaining = integerOf(record.remaining);
    numbers.total = integerOf(record.total);
    numbers.difference = integerOf(record.difference);
    // An untouched row's "0" becomes 0, equal to the field's default, so isUnused() still holds
    // for it.
    for (DestinationRowRecord &row : record.rows)
        row.quantityNumber = givenIntegerOf(row.quantity);
}

QString RunRecord::destinations() const
{
    QStringList names;
    for (const DestinationRowRecord &row : rows) {
        // Skipping unnamed rows avoids empty entries: names in rows 1 and 3 alone give "A, B".
        if (!row.name.isEmpty())
            names << row.name;
    }
    return names.join(QStringLiteral(", "));
}

} // namespace dravo
