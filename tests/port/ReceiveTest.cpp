#include "port/PortFixture.h"

#include <QCoreApplication>
#include <QSerialPort>
#include <QTest>

#include <chrono>

using namespace std::chrono_literals;

namespace {

// Every byte value, so a port that translates CR, eats XON/XOFF or strips bit 7 shows it.
QByteArray everyByteValue()
{
    QByteArray bytes;
    for (int value = 0; value < 256; ++value)
        bytes.append(char(value));
    return bytes;
}

// What Qt has read from the device but the program not yet taken.
qint64 bytesHeldByQt(TBComPort &port)
{
    const auto *serial = port.findChild<QSerialPort *>();
    return serial ? serial->bytesAvailable() : -1;
}

} // namespace

class Receive : public PortFixture
{
protected:
    void SetUp() override
    {
        PortFixture::SetUp();
        linkPort("com1", device.slavePath());
        port.setPort("COM1");
        port.Open();
    }

    TBComPort port{devices()};
};

TEST_F(Receive, BytesFromTheDeviceArriveUnchangedWithTheirCount)
{
    QByteArray received;
    QList<int> counts;
    port.OnRxChar = [&](TBComPort *sender, int count) {
        EXPECT_EQ(sender, &port);
        counts.append(count);
        received += sender->ReadStr(count);
    };

    const QByteArray sent = everyByteValue() + "0001234\r";
    ASSERT_TRUE(device.write(sent));
    ASSERT_TRUE(eventually([&] { return received.size() >= sent.size(); }));
    EXPECT_EQ(received, sent);
    int total = 0;
    for (int count : counts) {
        EXPECT_GT(count, 0);
        total += count;
    }
    EXPECT_EQ(total, sent.size()) << "each Count is exactly what was waiting";
}

TEST_F(Receive, ReadStrTakesAtMostWhatIsAskedAndNeverWaits)
{
    bool announced = false;
    port.OnRxChar = [&](TBComPort *, int) { announced = true; };
    ASSERT_TRUE(device.write("12345678901\r"));
    ASSERT_TRUE(eventually([&] { return announced && bytesHeldByQt(port) == 12; }));

    struct Step {
        int ask;
        QByteArray expected;
    };
    const Step steps[] = {
        {0, ""}, {3, "123"}, {1, "4"}, {5, "56789"}, {100, "01\r"}, {100, ""},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.ask);
        EXPECT_EQ(port.ReadStr(step.ask), step.expected);
    }
}

TEST_F(Receive, SlowDeviceIsHeardInPieces)
{
    QByteArray received;
    port.OnRxChar = [&](TBComPort *sender, int count) { received += sender->ReadStr(count); };
    const QByteArray sent = "1234\r5678\r9012\r";
    ASSERT_TRUE(device.writePaced(sent, 2, 5ms));
    ASSERT_TRUE(eventually([&] { return received.size() >= sent.size(); }));
    EXPECT_EQ(received, sent);
    EXPECT_TRUE(device.allWritten());
}

TEST_F(Receive, HandlerIsNeverEnteredTwiceAndLateBytesAreDeliveredAfterIt)
{
    int depth = 0;
    int deepest = 0;
    QList<QByteArray> calls;
    port.OnRxChar = [&](TBComPort *sender, int count) {
        ++depth;
        deepest = std::max(deepest, depth);
        calls.append(sender->ReadStr(count));
        if (calls.size() == 1) {
            // A modal box in the handler: the event loop runs on while more bytes come in.
            EXPECT_TRUE(device.write("second\r"));
            EXPECT_TRUE(eventually([&] { return bytesHeldByQt(port) == 7; }));
            QCoreApplication::processEvents();
        }
        --depth;
    };

    ASSERT_TRUE(device.write("first\r"));
    ASSERT_TRUE(eventually([&] { return calls.size() >= 2; }));
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(calls, (QList<QByteArray>{"first\r", "second\r"}));
}

TEST_F(Receive, NothingIsDeliveredAfterClose)
{
    int calls = 0;
    port.OnRxChar = [&](TBComPort *sender, int) {
        ++calls;
        // More bytes arrive while the handler runs; then the handler closes the port.
        EXPECT_TRUE(device.write("more\r"));
        EXPECT_TRUE(eventually([&] { return bytesHeldByQt(port) > 6; }));
        QCoreApplication::processEvents();
        sender->Close();
    };
    ASSERT_TRUE(device.write("first\r"));
    ASSERT_TRUE(eventually([&] { return calls >= 1; }));
    EXPECT_FALSE(port.Connected());

    // Whatever was announced before the close must stay unannounced.
    bool settled = false;
    QMetaObject::invokeMethod(&port, [&] { settled = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(eventually([&] { return settled; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(comPortError([&] { port.ReadStr(10); }), "Ошибка чтения из порта");
}
