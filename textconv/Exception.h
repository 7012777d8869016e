#pragma once

#include "textconv/Wording.h"

#include <QByteArray>
#include <QString>
#include <exception>

namespace dravo {

// Every failure of the program is an exception carrying the text the operator sees.
// Handlers let it run out; the control layer catches it and hands it to the error report.
class Exception : public std::exception
{
public:
    explicit Exception(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}

    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A text that is not a number of the kind asked for.
class ConversionError : public Exception
{
public:
    using Exception::Exception;
};

// A figure the operator fills in (the run, a destination's quantity) that is no number:
// the operator's to put right, not the device's. Its message is the conversion's; what to
// tell the operator while the counter goes on names the field.
class OperatorFieldError : public ConversionError
{
public:
    OperatorFieldError(const ConversionError &conversion, QString field, QString text)
        : ConversionError(conversion.message()), m_field(std::move(field)), m_text(std::move(text))
    {
    }

    QString operatorMessage() const
    {
        return wording("Exception", "%1: «%2» — не число; исправьте в режиме «Готов»").arg(m_field, m_text);
    }

private:
    QString m_field;
    QString m_text;
};

} // namespace dravo
