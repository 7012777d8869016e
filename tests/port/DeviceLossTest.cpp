/*
 * Checks what CounterPort does when its serial device disappears, with a pseudo-terminal in the
 * device's place. The fixture opens COM1 through a link to the terminal and records deliveries and
 * losses as the port signals them; the tests then hang the terminal up and wait for the loss. The
 * port must be closed by the time it reports the loss, report it once, stop polling, and be able
 * to open again on another device.
 */
#include "port/PortFixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QSerialPort>
#include <QTest>

#include <chrono>

namespace dravo {

using namespace std::chrono_literals;

namespace {

// How many times the port's serial device spoke up (data or error) during the given
// stretch of event processing. A dead device that is still being polled reports its
// error over and over, thousands of times in this stretch.
int reportsDuring(CounterPort &port, std::chrono::milliseconds span)
{
    auto *serial = port.findChild<QSerialPort *>();
    if (!serial)
        return -1;
    int reports = 0;
    const auto onError = QObject::connect(serial, &QSerialPort::errorOccurred,
                                          [&](QSerialPort::SerialPortError error) {
                                              // QSerialPort also signals NoError when its error
                                              // state is reset, which is no sign of polling.
                                              if (error != QSerialPort::NoError)
                                                  ++reports;
                                          });
    const auto onData = QObject::connect(serial, &QSerialPort::readyRead, [&] { ++reports; });
    const QDeadlineTimer deadline(span);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, int(deadline.remainingTime()));
    // Both handlers write to the local counter, so they must be gone before it is.
    QObject::disconnect(onError);
    QObject::disconnect(onData);
    return reports;
}

} // namespace

class DeviceLoss : public PortFixture
{
protected:
    void SetUp() override
    {
        PortFixture::SetUp();
        linkPort("com1", device.slavePath());
        port.setPortName("COM1");
        // Both signals are connected before the port is opened, so nothing sent early is missed.
        QObject::connect(&port, &CounterPort::received, [this](const QByteArray &bytes) {
            ++deliveries;
            received += bytes;
        });
        QObject::connect(&port, &CounterPort::lost, [this](const QString &message) {
            lossMessages.append(message);
            openWhenLost = port.isOpen();
        });
        port.open();
    }

    CounterPort port{devices()};
    int deliveries = 0;
    QByteArray received;
    QStringList lossMessages;
    // Starts as true, so the check for a closed port can pass only if the loss handler has run.
    bool openWhenLost = true;
};

TEST_F(DeviceLoss, VanishedDeviceClosesThePortAndIsReportedOnce)
{
    // Resolved while the terminal still exists; after the hang-up the path may lead nowhere.
    const QString devicePath = QFileInfo(device.slavePath()).canonicalFilePath();
    ASSERT_TRUE(device.write("0001\r"));
    ASSERT_TRUE(eventually([&] { return received.size() >= 5; }));
    ASSERT_EQ(received, QByteArray("0001\r"));

    // Mid-stream: the device is pulled while it is still talking.
    ASSERT_TRUE(device.writePaced("0002\r0003\r0004\r", 1, 1ms));
    // The first message was 5 bytes, so a sixth shows that the second stream is arriving when the
    // device goes.
    ASSERT_TRUE(eventually([&] { return received.size() > 5; }));
    device.hangUp();

    ASSERT_TRUE(eventually([&] { return !lossMessages.isEmpty(); }));
    EXPECT_EQ(lossMessages.first(),
              QStringLiteral("Связь с портом COM1 (%1) потеряна: устройство отключено").arg(devicePath));
    EXPECT_FALSE(openWhenLost);
    EXPECT_FALSE(port.isOpen());

    const int deliveriesAtLoss = deliveries;
    EXPECT_EQ(reportsDuring(port, 200ms), 0) << "the dead device is still being polled";
    EXPECT_EQ(lossMessages.size(), 1);
    EXPECT_EQ(deliveries, deliveriesAtLoss);
}

TEST_F(DeviceLoss, PortCanBeClosedRenamedAndOpenedAgainAfterwards)
{
    device.hangUp();
    ASSERT_TRUE(device.isHungUp());
    // Nothing was sent: the loss shows when the port notices the hang-up.
    ASSERT_TRUE(eventually([&] { return !lossMessages.isEmpty(); }));

    // The loss has already closed the port, and closing it once more must not throw.
    EXPECT_EQ(portError([&] { port.close(); }), "<nothing thrown>");
    port.setPortName("COM2");
    port.setPortName("COM1");

    PseudoTerminal replacement;
    // Removes the link, not the terminal behind it; the replacement has a path of its own, so COM1
    // must point there before open().
    QFile::remove(dataFolder.filePath("com1"));
    linkPort("com1", replacement.slavePath());
    port.open();
    ASSERT_TRUE(port.isOpen());
    ASSERT_TRUE(replacement.write("0005\r"));
    ASSERT_TRUE(eventually([&] { return received.size() >= 5; }));
    EXPECT_EQ(received, QByteArray("0005\r"));
    // Still the one loss from the start: reopening neither repeats it nor reports a new one.
    EXPECT_EQ(lossMessages.size(), 1);
}

} // namespace dravo
