#include "counting/CounterDecoder.h"

#include "textconv/FieldText.h"

namespace {

// The number after the first occurrence of a prefix, or nothing without the prefix.
std::optional<qint32> numberAfter(const QString &text, QLatin1StringView prefix)
{
    const qsizetype at = text.indexOf(prefix);
    if (at < 0)
        return std::nullopt;
    return fieldtext::parseInteger(text.mid(at + prefix.size()));
}

} // namespace

CounterReading decodeCounterMessage(QByteArrayView message)
{
    const QString text = QString::fromLatin1(message);
    CounterReading reading;
    try {
        reading.lengthCount = numberAfter(text, QLatin1StringView("ME"));
        reading.copies = numberAfter(text, QLatin1StringView("EX"));
    } catch (const ConversionError &e) {
        reading.error = e.message();
    }
    return reading;
}
