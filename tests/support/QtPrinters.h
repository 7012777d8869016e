/*
 * Gives failure reports readable Qt values; GoogleTest finds PrintTo by argument-dependent lookup,
 * so the overloads must stay in the namespace of the types they print.
 */
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QRect>
#include <QString>
#include <QStringList>
#include <ostream>
#include <string>

// Readable failure output for Qt strings.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// Two texts a and b print as { "a" "b" }, and an empty list as { }.
inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '{';
    for (const QString &text : list)
        *os << " \"" << text.toStdString() << '"';
    *os << " }";
}

inline void PrintTo(const QRect &rect, std::ostream *os)
{
    *os << rect.width() << 'x' << rect.height() << " at (" << rect.x() << ", " << rect.y() << ')';
}

// Device bytes with their line ends visible in a test name or failure report.
inline std::string visibleBytes(const QByteArray &bytes)
{
    std::string text;
    for (const char c : bytes) {
        // Only CR and LF are spelt out, each as two characters; other bytes pass through
        // unchanged.
        if (c == '\r')
            text += "\\r";
        else if (c == '\n')
            text += "\\n";
        else
            text += c;
    }
    return text;
}

inline void PrintTo(const QDateTime &time, std::ostream *os)
{
    *os << time.toString(Qt::ISODateWithMs).toStdString();
}
