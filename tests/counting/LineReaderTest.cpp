#include "counting/LineReader.h"
#include "port/PortFixture.h"

#include <gtest/gtest.h>

#include <thread>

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
