#include "counting/CounterDecoder.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <ostream>

namespace dravo {

namespace {

void PrintTo(const CounterReading &reading, std::ostream *os)
{
    *os << "{length ";
    *os << (reading.lengthCount ? std::to_string(*reading.lengthCount) : "none");
    *os << ", copies " << (reading.copies ? std::to_string(*reading.copies) : "none");
    *os << ", error \"" << reading.error.toStdString() << "\"}";
}

struct Row
{
    QByteArray message; // without its carriage return, as the framer hands it on
    CounterReading expected;
};

void PrintTo(const Row &row, std::ostream *os)
{
    *os << '"' << visibleBytes(row.message) << '"';
}

CounterReading length(qint32 count) { return {count, std::nullopt, {}}; }
CounterReading copies(qint32 count) { return {std::nullopt, count, {}}; }
CounterReading refused(const char *text) { return {std::nullopt, std::nullopt, QString::fromUtf8(text)}; }

class Decoding : public ::testing::TestWithParam<Row> {};

} // namespace

TEST_P(Decoding, GivesTheReadingsOfOneMessage)
{
    EXPECT_EQ(decodeCounterMessage(GetParam().message), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(CounterDecoder, Decoding, ::testing::Values(
    Row{"EX123", copies(123)},
    Row{"EX007", copies(7)},
    Row{"EX 42", copies(42)},
    Row{"EX-5", copies(-5)},
    Row{"EX$1F", copies(31)},
    Row{"ME1000", length(1000)},
    Row{"ME0", length(0)},
    Row{"ME-1", length(-1)},
    // Whatever comes before a prefix is ignored; the first occurrence counts.
    Row{"\x01garbageEX12", copies(12)},
    Row{"EXEX3", refused("'EX3' is not a valid integer value")},
    // Nothing but the number may follow the prefix.
    Row{"EX42 ", refused("'42 ' is not a valid integer value")},
    Row{"EX", refused("'' is not a valid integer value")},
    Row{"EX2147483648", refused("'2147483648' is not a valid integer value")},
    // Device bytes read in the program's code page, control characters written out.
    Row{"EX1\xFF\xC0", refused("'1яА' is not a valid integer value")},
    Row{QByteArray("EX7\0", 4), refused("'7\\0' is not a valid integer value")},
    Row{"EX5\n", refused("'5\\n' is not a valid integer value")},
    Row{"EX\x1B" "8", refused("'\\x1B8' is not a valid integer value")},
    // Written out only in messages: a control byte never becomes part of a prefix.
    Row{"\x1EX5", CounterReading{}},
    Row{QByteArray("\0EX12", 5), copies(12)},
    Row{"ex12", CounterReading{}},
    Row{"", CounterReading{}},
    Row{"\n", CounterReading{}},
    // Both in one message: the length number runs on into the copies prefix...
    Row{"ME10EX5", refused("'10EX5' is not a valid integer value")},
    // ...or, copies first, the length is read and the copies number runs on into it.
    Row{"EX5ME10", CounterReading{10, std::nullopt, QStringLiteral("'5ME10' is not a valid integer value")}}));

} // namespace dravo
