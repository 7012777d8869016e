/*
 * Pins down how field text turns into numbers and truth values and back, with the decimal comma
 * and the exact error messages. The parsing tests share one path: a table of Case rows goes
 * through checkTable, which calls the converter and compares either its value or the message of
 * the ConversionError it throws. The formatting tests walk their own tables and compare finished
 * text.
 */
#include "textconv/ErrorText.h"
#include "textconv/FieldText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace dravo {

using namespace fieldtext;

namespace {

template<typename Value>
struct Case
{
    QString text;
    // In the tables an empty pair of braces stands for nullopt, so {"", {}} says that empty text
    // must be refused.
    std::optional<Value> expected; // nullopt: the conversion must fail
};

template<typename Value, typename Convert>
void checkTable(const std::vector<Case<Value>> &cases, Convert convert, const char *errorForm)
{
    for (const auto &c : cases) {
        // The quotes make leading and trailing blanks visible in a failure report.
        SCOPED_TRACE(("text '" + c.text + "'").toStdString());
        if (c.expected) {
            EXPECT_EQ(convert(c.text), *c.expected);
        } else {
            // Only ConversionError is caught; another exception type would escape and fail the
            // whole test.
            try {
                convert(c.text);
                ADD_FAILURE() << "no error";
            } catch (const ConversionError &e) {
                // The message must quote the text as it was given, blanks included.
                EXPECT_EQ(e.message(), QString::fromLatin1(errorForm).arg(c.text));
            }
        }
    }
}

} // namespace

TEST(FieldText, StrToIntFollowsTheRuntimeRules)
{
    // "$", "x" and "0x" in either case start a hexadecimal number, after the sign: "-$10" is -16.
    // Leading spaces pass, but a tab or a trailing space does not. "$80000000" is 2147483648, one
    // above the range, and must fail instead of wrapping to a negative number. The lowest value is
    // written as a difference because 2147483648 does not fit an int.
    const std::vector<Case<qint32>> cases = {
        {"0", 0},          {"123", 123},       {"007", 7},        {" 42", 42},
        {"   -5", -5},     {"+9", 9},          {"$1F", 31},       {"x10", 16},
        {"X10", 16},       {"0x1f", 31},       {"0XFF", 255},     {"-$10", -16},
        {"2147483647", 2147483647},            {"-2147483648", -2147483647 - 1},
        {"2147483648", {}}, {"-2147483649", {}}, {"$80000000", {}},
        {"", {}},          {"-", {}},          {"+", {}},         {"42 ", {}},
        {"4 2", {}},       {"12a", {}},        {"--1", {}},       {"+-1", {}},
        {"$", {}},         {"0x", {}},         {"\t1", {}},       {"1,0", {}},
        {"EX5", {}},       {"99999999999999999999", {}},
    };
    checkTable(cases, parseInteger, "'%1' is not a valid integer value");
}

TEST(FieldText, IntToStrIsPlainDecimal)
{
    EXPECT_EQ(integerText(0), "0");
    EXPECT_EQ(integerText(-400), "-400");
    EXPECT_EQ(integerText(1234567), "1234567");
}

TEST(FieldText, StrToFloatTakesTheDecimalComma)
{
    // Spaces may stand on both sides here, unlike in whole numbers. One digit on either side of
    // the comma is enough, so "1," and ",5" pass while a lone comma fails, and a decimal point is
    // refused.
    const std::vector<Case<long double>> cases = {
        {"0", 0.0L},         {"387,359", 387.359L}, {" 1,5 ", 1.5L},  {"-0,0012", -0.0012L},
        {"+2", 2.0L},        {"1E3", 1000.0L},      {"2,5e-2", 0.025L}, {"1,", 1.0L},
        {",5", 0.5L},        {"1.5", {}},           {"", {}},          {" ", {}},
        {",", {}},           {"1E", {}},            {"1,2,3", {}},     {"abc", {}},
        {"1 000", {}},       {"--1", {}},
    };
    checkTable(cases, parseReal, "'%1' is not a valid floating point value");
}

TEST(FieldText, FloatToStrIsTheGeneralText)
{
    // Text carries at most 15 significant digits: 1234567890123456 has 16 and is rounded to
    // 1,23456789012346E15. The rounding also hides the last-bit noise of 1000 * 387,359 / 1000.
    // The exponent form starts at 1E15 upwards and is already used for 1E-5, while 0,0001 stays
    // plain.
    const struct
    {
        long double value;
        const char *text;
    } cases[] = {
        {0.0L, "0"},
        {-0.0L, "0"},
        {387.359L, "387,359"},
        {1000.0L * 387.359L / 1000.0f, "387,359"},
        {0.84L * 387.36L, "325,3824"},
        {0.0001L, "0,0001"},
        {0.00001L, "1E-5"},
        {1e15L, "1E15"},
        {1e14L, "100000000000000"},
        {123456789012345.0L, "123456789012345"},
        {1234567890123456.0L, "1,23456789012346E15"},
        {2.0L / 3.0L, "0,666666666666667"},
        {-2.5L, "-2,5"},
        {0.5L, "0,5"},
        {10000.0L / 150.0L, "66,6666666666667"},
        {999999.9999999999999L, "1000000"},
        {-1.5e-7L, "-1,5E-7"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(generalText(c.value), QString::fromLatin1(c.text));
    }
}

TEST(FieldText, StrToBoolAcceptsNumbersAndWords)
{
    // A number counts as true unless it is zero, and may have spaces around it; the words match in
    // any case but not with a space in front.
    const std::vector<Case<bool>> cases = {
        {"1", true},     {"-1", true},   {"2", true},     {" 1 ", true},
        {"0", false},    {"-0", false},  {"0,0", false},  {"True", true},
        {"true", true},  {"TRUE", true}, {"False", false}, {"fAlSe", false},
        {"", {}},        {"yes", {}},    {"1.5", {}},     {" True", {}},
    };
    checkTable(cases, parseBoolean, "'%1' is not a valid boolean value");
}

TEST(FieldText, WholeQuotientCutsAtTheComma)
{
    // The quotient is cut, not rounded: 999999 / 50 is 19999,98 and gives 19999. The sign survives
    // the cut, so -5 / 100, being -0,05, gives "-0" where integer division would give 0.
    const struct
    {
        qint32 dividend, divisor;
        const char *text;
    } cases[] = {
        {10000, 100, "100"}, {10001, 150, "66"},  {49, 50, "0"},    {999999, 50, "19999"},
        {10000, 150, "66"},  {123, 100, "1"},     {-5, 100, "-0"},  {-250, 100, "-2"},
        {0, 50, "0"},        {2147483647, 50, "42949672"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(wholeQuotient(c.dividend, c.divisor), QString::fromLatin1(c.text));
    }
}

TEST(FieldText, ErrorBoxAddsAFullStopAfterLettersAndDigits)
{
    // Only the last character decides. A Cyrillic letter counts as a letter; a bracket, a quote or
    // a full stop gets nothing added, and empty text stays empty.
    const struct
    {
        QString message, shown;
    } cases[] = {
        {"Попытка открыть несуществующий COM-порт", "Попытка открыть несуществующий COM-порт."},
        {"'x' is not a valid integer value", "'x' is not a valid integer value."},
        {"List index out of bounds (3)", "List index out of bounds (3)"},
        {"Stream write error", "Stream write error."},
        {"Done.", "Done."},
        {"value 7", "value 7."},
        {"quoted'", "quoted'"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(errorBoxText(c.message), c.shown);
}

} // namespace dravo
