#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace dravo {

// What one counter message says. The device sends "ME<length count>" and "EX<copies>";
// a message that holds both carries both, the length first.
struct CounterReading
{
    std::optional<qint32> lengthCount; // units of 387.359 mm
    std::optional<qint32> copies;
    // Set when a number was refused: the conversion error's text. A refused length number
    // leaves the copies undecoded, as the length always comes first.
    QString error;

    bool operator==(const CounterReading &) const = default;
};

// Decodes one message (without its carriage return). Each prefix is found anywhere in the
// text, upper case, first occurrence; its number runs from right after it to the end, so
// nothing but the number may follow it.
CounterReading decodeCounterMessage(QByteArrayView message);

} // namespace dravo
