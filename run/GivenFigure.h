#pragma once

#include <QString>
#include <QtGlobal>

#include <exception>
#include <functional>
#include <optional>

namespace dravo {

// A figure read once from a text the operator gave (typed, chosen or kept in a file): its
// number, or what reading it threw, thrown again wherever the figure is reckoned with, so a
// figure filled in wrong fails every time until it is put right.
class GivenFigure
{
public:
    static GivenFigure of(qint32 number);
    // Runs the reading; a ConversionError it throws is kept.
    static GivenFigure read(const std::function<qint32()> &reading);
    // The operator's field named as the operator knows it ("Тираж").
    static GivenFigure operatorField(const QString &text, const QString &field);
    // A choice of a list of numbers; no choice reads as an empty text.
    static GivenFigure choice(const QString &text);

    // The number, or the reading's error thrown again.
    qint32 value() const;
    std::optional<qint32> number() const { return m_number; }

private:
    std::optional<qint32> m_number;
    std::exception_ptr m_error;
};

} // namespace dravo
