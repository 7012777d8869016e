#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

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
