// The counter port on Windows, through COM1, which the Wine test run points at a
// pseudo-terminal pair: the test writes the device's bytes into the other end.
#include "port/CounterPort.h"
#include "testkit/PseudoTerminal.h"

#include <QTest>
#include <gtest/gtest.h>

#include <windows.h>

namespace dravo {

namespace {

// Events are handled while waiting, which lets the port's signals reach the test; a plain sleep
// would hold them back.
bool eventually(const std::function<bool()> &condition)
{
    return QTest::qWaitFor(condition, 5000);
}

// Every byte value, so a line that translates CR, eats XON/XOFF or strips bit 7 shows it.
QByteArray everyByteValue()
{
    QByteArray bytes;
    // The counter is an int because a one-byte type could never reach 256 and the loop would not
    // end.
    for (int value = 0; value < 256; ++value)
        bytes.append(char(value));
    return bytes;
}

class Win32Line : public ::testing::Test
{
protected:
    // The receivers are connected while the port is still closed, so nothing that follows open()
    // is missed. Each test opens the port itself.
    void SetUp() override
    {
        port.setPortName("COM1");
        QObject::connect(&port, &CounterPort::received, [this](const QByteArray &bytes) { received += bytes; });
        QObject::connect(&port, &CounterPort::lost, [this](const QString &message) { losses.append(message); });
    }

    // The terminal is declared before the port, so it exists first and is destroyed after it.
    PseudoTerminal device;
    CounterPort port{PortDevices{}};
    QByteArray received;
    QStringList losses;
};

TEST_F(Win32Line, Com1IsTheWindowsDevice)
{
    EXPECT_EQ(port.devicePath(), "\\\\.\\COM1");
    port.setPortName("COM2");
    // The path follows the name at once, with no open() in between.
    EXPECT_EQ(port.devicePath(), "\\\\.\\COM2");
}

TEST_F(Win32Line, BytesFromTheDeviceArriveUnchangedAndInOrder)
{
    port.open();
    const QByteArray sent = everyByteValue() + "EX1234\r";
    ASSERT_TRUE(device.write(sent));
    ASSERT_TRUE(eventually([&] { return received.size() >= sent.size(); }));
    EXPECT_EQ(received, sent);
}

// The 2000 pairs, from "EX1\rME3\r" to "EX2000\rME6000\r", make 26524 bytes written in one go.
// Comparing the whole text shows a lost, doubled or reordered piece anywhere in it.
TEST_F(Win32Line, ABurstOfMessagesArrivesWhole)
{
    port.open();
    QByteArray sent;
    for (int count = 1; count <= 2000; ++count)
        sent += "EX" + QByteArray::number(count) + "\rME" + QByteArray::number(count * 3) + "\r";
    ASSERT_TRUE(device.write(sent));
    ASSERT_TRUE(eventually([&] { return received.size() >= sent.size(); })) << received.size() << " of " << sent.size();
    EXPECT_EQ(received, sent);
}

TEST_F(Win32Line, SetsTheLineTo9600Baud8DataBitsNoParityOneStopBit)
{
    port.open();
    // Wine lets a second handle read the settings the port made.
    HANDLE observer = CreateFileW(L"\\\\.\\COM1", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(observer, INVALID_HANDLE_VALUE) << GetLastError();
    DCB line{};
    // GetCommState needs the structure's size filled in beforehand.
    line.DCBlength = sizeof line;
    ASSERT_TRUE(GetCommState(observer, &line));
    CloseHandle(observer);
    EXPECT_EQ(line.BaudRate, DWORD(CBR_9600));
    EXPECT_EQ(line.ByteSize, 8);
    EXPECT_EQ(line.Parity, NOPARITY);
    EXPECT_EQ(line.StopBits, ONESTOPBIT);
    EXPECT_FALSE(line.fOutxCtsFlow);
    EXPECT_FALSE(line.fOutX);
    EXPECT_FALSE(line.fInX);
}

TEST_F(Win32Line, ClosingReleasesTheDeviceAndNothingArrivesAfterIt)
{
    port.open();
    EXPECT_TRUE(device.programHoldsTheLine());
    port.close();
    EXPECT_FALSE(port.isOpen());
    // The release may show at the other end a little later than close() returns, hence the wait.
    EXPECT_TRUE(eventually([&] { return !device.programHoldsTheLine(); }));

    ASSERT_TRUE(device.write("EX5\r"));
    // Absence can't be waited for as a condition, so the test gives a stray delivery 200 ms to
    // show up.
    QTest::qWait(200);
    EXPECT_TRUE(received.isEmpty());

    port.open();
    EXPECT_TRUE(device.programHoldsTheLine());
    ASSERT_TRUE(device.write("EX6\r"));
    // Only the end is compared, because EX5, written while the port was closed, may or may not
    // come first.
    ASSERT_TRUE(eventually([&] { return received.endsWith("EX6\r"); })) << received.toStdString();
}

TEST_F(Win32Line, VanishedDeviceClosesThePortAndIsReportedOnce)
{
    port.open();
    ASSERT_TRUE(device.write("EX7\r"));
    // The line has to be proven working before the hang-up, so that the loss reported is that of a
    // live connection.
    ASSERT_TRUE(eventually([&] { return received == "EX7\r"; }));
    device.hangUp();
    ASSERT_TRUE(eventually([&] { return !losses.isEmpty(); }));
    // The extra 300 ms give a second report time to arrive; the list must still hold exactly one.
    QTest::qWait(300);
    EXPECT_EQ(losses, QStringList{"Связь с портом COM1 потеряна: устройство отключено"});
    EXPECT_FALSE(port.isOpen());

    // A new device on the same port counts again.
    PseudoTerminal replacement;
    // The port closed itself on the loss but kept its name, so open() alone is enough.
    port.open();
    ASSERT_TRUE(replacement.write("EX8\r"));
    EXPECT_TRUE(eventually([&] { return received.endsWith("EX8\r"); })) << received.toStdString();
}

TEST_F(Win32Line, PortWithoutADeviceIsReportedMissing)
{
    // This goes to the line below CounterPort, where a failure is a returned value and not a
    // PortError.
    std::unique_ptr<SerialLine> line = makeSerialLine();
    const auto failure = line->open("\\\\.\\COM9");
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(*failure, SerialLine::OpenFailure::Missing);
    EXPECT_FALSE(line->isOpen());
}

TEST_F(Win32Line, PortNameCannotChangeWhileOpen)
{
    port.open();
    try {
        port.setPortName("COM2");
        // Reached only if the rename did not throw.
        FAIL() << "renamed while open";
    } catch (const PortError &error) {
        EXPECT_EQ(error.message(), "Нельзя менять свойство, пока порт открыт");
    }
    EXPECT_EQ(port.portName(), "COM1");
}

} // namespace

} // namespace dravo
