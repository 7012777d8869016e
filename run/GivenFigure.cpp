/*
 * Keeps the outcome of reading a number, either the value or the exception, so that value() can
 * hand back the one or raise the other at each use.
 */
#include "run/GivenFigure.h"

#include "textconv/FieldText.h"

namespace dravo {

GivenFigure GivenFigure::of(qint32 number)
{
    GivenFigure figure;
    figure.m_number = number;
    return figure;
}

// Exceptions other than ConversionError pass straight through to the caller.
GivenFigure GivenFigure::read(const std::function<qint32()> &reading)
{
    try {
        return of(reading());
    } catch (const ConversionError &) {
        GivenFigure figure;
        figure.m_error = std::current_exception();
        return figure;
    }
}

GivenFigure GivenFigure::operatorField(const QString &text, const QString &field)
{
    return read([&] { return fieldtext::parseOperatorInteger(text, field); });
}

GivenFigure GivenFigure::choice(const QString &text)
{
    return read([&] { return fieldtext::parseInteger(text); });
}

qint32 GivenFigure::value() const
{
    if (m_error)
        std::rethrow_exception(m_error);
    return *m_number;
}

} // namespace dravo
