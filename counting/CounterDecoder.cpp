#include "counting/CounterDecoder.h"

#include "textconv/FieldText.h"
#include "textconv/Windows1251.h"

namespace dravo {

namespace {

// A device text as a message shows it: control characters written out, so that they
// never show as an empty box.
QString visibleText(const QString &deviceText)
{
    QString text;
    text.reserve(deviceText.size());
    for (const QChar c : deviceText) {
        const char16_t code = c.unicode();
        if (code == 0)
            text += QLatin1String("\\0");
        else if (code == u'\t')
            text += QLatin1String("\\t");
        else if (code == u'\n')
            text += QLatin1String("\\n");
        else if (code < 0x20 || code == 0x7F)
            text += QLatin1String("\\x") + QString::number(code, 16).rightJustified(2, u'0').toUpper();
        else
            text += c;
    }
    return text;
}

// The number after the first occurrence of a prefix, or nothing without the prefix.
std::optional<qint32> numberAfter(const QString &text, QLatin1StringView prefix)
{
    const qsizetype at = text.indexOf(prefix);
    if (at < 0)
        return std::nullopt;
    const QString number = text.mid(at + prefix.size());
    try {
        return fieldtext::parseInteger(number);
    } catch (const ConversionError &) {
        throw ConversionError(fieldtext::notAnIntegerMessage(visibleText(number)));
    }
}

} // namespace

CounterReading decodeCounterMessage(QByteArrayView message)
{
    // The device's bytes in the code page of every other text of the program.
    const QString text = windows1251::decode(message);
    CounterReading reading;
    try {
        reading.lengthCount = numberAfter(text, QLatin1StringView("ME"));
        reading.copies = numberAfter(text, QLatin1StringView("EX"));
    } catch (const ConversionError &e) {
        reading.error = e.message();
    }
    return reading;
}

} // namespace dravo
