#pragma once

#include <QString>

#include <optional>

namespace dravo {

// Texts a figure's field may hold, kept by an earlier version with no numbers beside them,
// and the numbers the program reads from them: as a count (blanks before it only), as a
// figure the operator gives (blanks around it) and as metres in hundredths.
struct FigureText
{
    const char *text;
    std::optional<qint64> integer;
    std::optional<qint64> given;
    std::optional<qint64> hundredths;
};

inline const FigureText figureTexts[] = {
    {"1000", 1000, 1000, 100000},
    {"1 000", std::nullopt, std::nullopt, std::nullopt},
    {"", std::nullopt, std::nullopt, std::nullopt},
    {"12,5", std::nullopt, std::nullopt, 1250},
    {"абв", std::nullopt, std::nullopt, std::nullopt},
    {"  42", 42, 42, 4200},
    {"42 ", std::nullopt, 42, 4200},
    {"-7", -7, -7, -700},
    {"+15", 15, 15, 1500},
    {"$1F", 31, 31, std::nullopt},
    {"0x10", 16, 16, std::nullopt},
    {"2147483648", std::nullopt, std::nullopt, 214748364800},
    {"-2147483648", -2147483648LL, -2147483648LL, -214748364800},
    {"1,5E3", std::nullopt, std::nullopt, 150000},
    {",5", std::nullopt, std::nullopt, 50},
    {"7398,40", std::nullopt, std::nullopt, 739840},
};

} // namespace dravo
