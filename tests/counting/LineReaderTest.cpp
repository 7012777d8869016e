#include "counting/LineReader.h"
#include "port/PortFixture.h"

#include <gtest/gtest.h>

#include <QTest>

#include <thread>

namespace dravo {

using namespace std::chrono_literals;

namespace {

// The counts the reads brought, in order; a refused number shows as its error.
QStringList countsOf(const QList<LineRead> &reads)
{
    QStringList counts;
    for (const LineRead &read : reads) {
        for (const CounterReading &reading : read.readings)
            counts << (reading.copies ? QString::number(*reading.copies) : reading.error);
    }
    return counts;
}

} // namespace

class LineReading : public PortFixture
{
protected:
    void SetUp() override
    {
        PortFixture::SetUp();
        linkPort("com1", device.slavePath());
        QObject::connect(&reader, &LineReader::read, [this](quint64, const LineRead &read) { reads.append(read); });
        ASSERT_EQ(reader.open(QStringLiteral("COM1")), QString());
    }

    LineReader reader{devices(), 50ms};
    QList<LineRead> reads;
};

// The line's own thread may be held up too (a loaded machine): bytes that arrived meanwhile
// are taken in before the quiet time may end a message, so the message stays whole.
TEST_F(LineReading, ALateLookAtAQuietLineTakesInWhatArrivedFirst)
{
    ASSERT_TRUE(device.write("EX21"));
    ASSERT_TRUE(eventually([&] { return !reads.isEmpty(); }));
    ASSERT_TRUE(device.write("10\r"));
    // This thread held up well past the quiet time while the rest waits in the line.
    std::this_thread::sleep_for(300ms);

    ASSERT_TRUE(device.write("EX9\r"));
    EXPECT_TRUE(eventually([&] { return countsOf(reads).size() >= 2; }));
    EXPECT_EQ(countsOf(reads), (QStringList{QStringLiteral("2110"), QStringLiteral("9")}));
}

// What the device leaves unterminated counts once the line itself has been quiet.
TEST_F(LineReading, AnUnterminatedMessageIsReleasedByTheQuietLine)
{
    ASSERT_TRUE(device.write("EX7"));
    EXPECT_TRUE(eventually([&] { return countsOf(reads) == QStringList{QStringLiteral("7")}; }))
        << countsOf(reads).join(u'|').toStdString();
    ASSERT_TRUE(device.write("EX8\r"));
    EXPECT_TRUE(eventually([&] { return countsOf(reads).size() == 2; }));
    EXPECT_EQ(countsOf(reads), (QStringList{QStringLiteral("7"), QStringLiteral("8")}));
}

// A window far behind (held up, or slower than a fast writer) holds the line: the reader
// stops taking bytes once a bound of messages waits for the window, the writer waits in
// turn, and once the window catches up every message arrives, once and in order.
TEST_F(LineReading, AWindowFarBehindHoldsTheLineAndNothingIsLost)
{
    // More than the bound, the line's buffer and the system's together can hold.
    constexpr int sent = 20'000;
    QByteArray stream;
    for (int copy = 1; copy <= sent; ++copy)
        stream += "EX" + QByteArray::number(copy) + '\r';
    ASSERT_TRUE(device.write(stream));
    const auto messages = [&] {
        qsizetype count = 0;
        for (const LineRead &read : reads)
            count += read.readings.size();
        return count;
    };

    ASSERT_TRUE(eventually([&] { return messages() >= LineReader::HoldReadingAt; }));
    EXPECT_FALSE(QTest::qWaitFor([&] { return messages() == sent; }, 300)) << "the line was not held";
    EXPECT_FALSE(device.allWritten()) << "the writer did not have to wait";

    // The window takes what waited; the line is read on.
    int handed = 0;
    QObject::connect(&reader, &LineReader::read, [&](quint64, const LineRead &read) {
        reader.handedOver(LineReader::weightOf(read));
    });
    for (; handed < reads.size(); ++handed)
        reader.handedOver(LineReader::weightOf(reads[handed]));
    EXPECT_TRUE(eventually([&] { return messages() == sent; })) << messages() << " of " << sent;
    int expected = 1;
    for (const LineRead &read : reads) {
        for (const CounterReading &reading : read.readings)
            ASSERT_EQ(reading.copies, expected++);
    }
    EXPECT_TRUE(device.allWritten());
}

} // namespace dravo
