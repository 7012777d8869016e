#include "port/PortFixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSerialPort>
#include <QTest>

#include <chrono>
#include <thread>

namespace dravo {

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
qint64 bytesHeldByQt(CounterPort &port)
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
        port.setPortName("COM1");
        port.open();
    }

    CounterPort port{devices()};
};

TEST_F(Receive, BytesFromTheDeviceArriveUnchangedAndInOrder)
{
    QList<QByteArray> deliveries;
    QObject::connect(&port, &CounterPort::received, [&](const QByteArray &bytes) { deliveries.append(bytes); });

    const QByteArray sent = everyByteValue() + "0001234\r";
    ASSERT_TRUE(device.write(sent));
    ASSERT_TRUE(eventually([&] { return deliveries.join().size() >= sent.size(); }));
    EXPECT_EQ(deliveries.join(), sent);
    for (const QByteArray &delivery : deliveries)
        EXPECT_FALSE(delivery.isEmpty()) << "an empty delivery";
    EXPECT_EQ(bytesHeldByQt(port), 0) << "each delivery hands on all that was waiting";
}

TEST_F(Receive, WhatIsWaitingIsHandedOnWithoutWaitingForMore)
{
    QByteArray received;
    QObject::connect(&port, &CounterPort::received, [&](const QByteArray &bytes) { received += bytes; });
    // No carriage return: the port knows nothing of messages and holds nothing back.
    ASSERT_TRUE(device.write("EX12"));
    ASSERT_TRUE(eventually([&] { return received == "EX12"; }));
}

// Whoever decides the line has gone quiet must first know of bytes not yet handed on.
TEST_F(Receive, BytesNotYetHandedOnShowAsWaiting)
{
    QByteArray received;
    QObject::connect(&port, &CounterPort::received, [&](const QByteArray &bytes) { received += bytes; });
    EXPECT_FALSE(port.holdsUnreadBytes());
    ASSERT_TRUE(device.write("EX12"));
    // No event is handled meanwhile: the bytes wait in the system's queue.
    QDeadlineTimer patience(5000);
    while (!port.holdsUnreadBytes() && !patience.hasExpired())
        std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(port.holdsUnreadBytes());

    ASSERT_TRUE(eventually([&] { return received == "EX12"; }));
    EXPECT_FALSE(port.holdsUnreadBytes());
}

TEST_F(Receive, SlowDeviceIsHeardInPieces)
{
    QByteArray received;
    QObject::connect(&port, &CounterPort::received, [&](const QByteArray &bytes) { received += bytes; });
    const QByteArray sent = "1234\r5678\r9012\r";
    ASSERT_TRUE(device.writePaced(sent, 2, 5ms));
    ASSERT_TRUE(eventually([&] { return received.size() >= sent.size(); }));
    EXPECT_EQ(received, sent);
    EXPECT_TRUE(device.allWritten());
}

TEST_F(Receive, ReceiverIsNeverEnteredTwiceAndLateBytesAreDeliveredAfterIt)
{
    int depth = 0;
    int deepest = 0;
    QList<QByteArray> calls;
    QObject::connect(&port, &CounterPort::received, [&](const QByteArray &bytes) {
        ++depth;
        deepest = std::max(deepest, depth);
        calls.append(bytes);
        if (calls.size() == 1) {
            // A modal box in the handler: the event loop runs on while more bytes come in.
            EXPECT_TRUE(device.write("second\r"));
            EXPECT_TRUE(eventually([&] { return bytesHeldByQt(port) == 7; }));
            QCoreApplication::processEvents();
        }
        --depth;
    });

    ASSERT_TRUE(device.write("first\r"));
    ASSERT_TRUE(eventually([&] { return calls.size() >= 2; }));
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(calls, (QList<QByteArray>{"first\r", "second\r"}));
}

TEST_F(Receive, NothingIsDeliveredAfterClose)
{
    int calls = 0;
    QObject::connect(&port, &CounterPort::received, [&] {
        ++calls;
        // More bytes arrive while the receiver runs; then the receiver closes the port.
        EXPECT_TRUE(device.write("more\r"));
        EXPECT_TRUE(eventually([&] { return bytesHeldByQt(port) > 0; }));
        QCoreApplication::processEvents();
        port.close();
    });
    ASSERT_TRUE(device.write("first\r"));
    ASSERT_TRUE(eventually([&] { return calls >= 1; }));
    EXPECT_FALSE(port.isOpen());

    // Whatever was announced before the close must stay unannounced.
    bool settled = false;
    QMetaObject::invokeMethod(&port, [&] { settled = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(eventually([&] { return settled; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
}

} // namespace dravo
