/*
 * Opens and closes a CounterPort on a pseudo-terminal and checks what its caller sees: the open
 * state, the name, the resolved device path and the texts of PortError. Each fixture test takes
 * the mapping from devices(), bends it with links in the data folder or a changed default, and
 * builds a port on it. A name has to be set before open(), because an open port refuses it. A link
 * wins over the default device, even when it leads nowhere. The last test needs no device and
 * checks the text portCalled() builds.
 */
#include "port/PortFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace dravo {

namespace {

// These texts are compared whole with what portError() returns, so any change of wording in the
// port fails the tests here.
const std::string kMissingDevice = "Попытка открыть несуществующий COM-порт";
const std::string kBusy = "Порт занят другой программой";
const std::string kOpenProperty = "Нельзя менять свойство, пока порт открыт";

} // namespace

using OpenClose = PortFixture;

TEST_F(OpenClose, StartsAsCom2AndClosed)
{
    CounterPort port(devices());
    EXPECT_EQ(port.portName(), "COM2");
    EXPECT_FALSE(port.isOpen());
}

TEST_F(OpenClose, OpensTheDeviceTheCom1LinkLeadsToAndClosesIt)
{
    linkPort("com1", device.slavePath());
    CounterPort port(devices());
    port.setPortName("COM1");
    // The path is already resolved before open(). Both sides are canonical, so a symlink in the
    // terminal's own path makes no difference.
    EXPECT_EQ(port.devicePath(), QFileInfo(device.slavePath()).canonicalFilePath());

    port.open();
    EXPECT_TRUE(port.isOpen());
    port.close();
    EXPECT_FALSE(port.isOpen());

    // Closing released the device: it opens again, for this port and for another.
    port.open();
    port.close();
    CounterPort other(devices());
    other.setPortName("COM1");
    other.open();
    EXPECT_TRUE(other.isOpen());
}

TEST_F(OpenClose, FollowsAChainOfLinksToTheRealDevice)
{
    QDir(dataFolder.path()).mkdir("by-id");
    const QString intermediate = dataFolder.filePath("by-id/counter");
    ASSERT_TRUE(QFile::link(device.slavePath(), intermediate));
    // The chain is com2, then by-id/counter, then the terminal. Stopping after one step would
    // yield the by-id path and fail the comparison below.
    linkPort("com2", intermediate);

    CounterPort port(devices());
    EXPECT_EQ(port.devicePath(), QFileInfo(device.slavePath()).canonicalFilePath());
    port.open();
    EXPECT_TRUE(port.isOpen());
}

TEST_F(OpenClose, WithoutALinkTheDefaultDeviceIsUsed)
{
    PortDevices toPty = devices();
    // No link is made and the name stays COM2, so only this default can lead to the terminal.
    toPty.com2Default = device.slavePath();
    CounterPort port(toPty);
    port.open();
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(port.devicePath(), QFileInfo(device.slavePath()).canonicalFilePath());
}

TEST_F(OpenClose, SetsTheLineTo9600Baud8DataBitsNoParityOneStopBitNoFlowControl)
{
    // A second descriptor on the same terminal sees the settings the port made.
    const int observer = ::open(device.slavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    ASSERT_GE(observer, 0);
    termios before{};
    ASSERT_EQ(::tcgetattr(observer, &before), 0);
    // Every setting checked below first gets a different value: 7 bits, parity, two stop bits,
    // both flow controls and 1200 baud. Without this, a terminal that already had the right
    // settings would pass although the port set nothing.
    before.c_cflag = (before.c_cflag & ~CSIZE) | CS7 | PARENB | CSTOPB | CRTSCTS;
    before.c_iflag |= IXON | IXOFF;
    ::cfsetispeed(&before, B1200);
    ::cfsetospeed(&before, B1200);
    ASSERT_EQ(::tcsetattr(observer, TCSANOW, &before), 0);

    linkPort("com1", device.slavePath());
    CounterPort port(devices());
    port.setPortName("COM1");
    port.open();

    termios line{};
    ASSERT_EQ(::tcgetattr(observer, &line), 0);
    ::close(observer);
    EXPECT_EQ(::cfgetispeed(&line), speed_t(B9600));
    EXPECT_EQ(::cfgetospeed(&line), speed_t(B9600));
    EXPECT_EQ(line.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(line.c_cflag & (PARENB | CSTOPB | CRTSCTS), tcflag_t(0));
    EXPECT_EQ(line.c_iflag & (IXON | IXOFF), tcflag_t(0));
}

TEST_F(OpenClose, OpenWhenConnectedAndCloseWhenNotDoNothing)
{
    linkPort("com1", device.slavePath());
    CounterPort port(devices());
    port.setPortName("COM1");
    // The first close() comes before any open(), the last one after a finished close(); neither
    // may throw.
    EXPECT_EQ(portError([&] { port.close(); }), "<nothing thrown>");
    port.open();
    EXPECT_EQ(portError([&] { port.open(); }), "<nothing thrown>");
    EXPECT_TRUE(port.isOpen());
    port.close();
    EXPECT_EQ(portError([&] { port.close(); }), "<nothing thrown>");
    EXPECT_FALSE(port.isOpen());
}

TEST_F(OpenClose, MissingDeviceIsReportedAndLeavesThePortClosed)
{
    struct Case {
        const char *name;
        std::function<void(PortDevices &)> arrange;
        QString port;
    };
    // The first case shows that a dangling link is not replaced by the working default. The fourth
    // gives COM1 two ways to the terminal while COM2 has none, so a mix-up of the names would open
    // it.
    const Case cases[] = {
        {"com1 link to a path that does not exist overrides a present default",
         [&](PortDevices &d) { d.com1Default = device.slavePath(); linkPort("com1", nowhere("usb-counter")); }, "COM1"},
        {"com2 link to a path that does not exist",
         [&](PortDevices &) { linkPort("com2", nowhere("usb-counter")); }, "COM2"},
        {"default COM1 device does not exist", [](PortDevices &) {}, "COM1"},
        {"default COM2 device does not exist, com1 link has no say",
         [&](PortDevices &d) { d.com1Default = device.slavePath(); linkPort("com1", device.slavePath()); }, "COM2"},
        {"a port name that leads to no device", [](PortDevices &) {}, "COM7"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Links of the case before must go: QFile::link does not overwrite an existing name, and a
        // leftover link would decide where the port leads.
        QDir(dataFolder.path()).remove("com1");
        QDir(dataFolder.path()).remove("com2");
        PortDevices where = devices();
        c.arrange(where);
        CounterPort port(where);
        port.setPortName(c.port);
        EXPECT_EQ(portError([&] { port.open(); }), kMissingDevice);
        EXPECT_FALSE(port.isOpen());
    }
}

TEST_F(OpenClose, DeviceHeldByAnotherPortIsBusy)
{
    struct Case {
        const char *name;
        QString firstPort;
        QString secondPort;
    };
    const Case cases[] = {
        {"same name twice", "COM1", "COM1"},
        {"com1 and com2 linked to one device", "COM1", "COM2"},
    };
    linkPort("com1", device.slavePath());
    // The second name reaches the device through a link of its own, so only the
    // resolution to the real device can tell the two names apart from two devices.
    const QString otherName = dataFolder.filePath("counter");
    ASSERT_TRUE(QFile::link(device.slavePath(), otherName));
    linkPort("com2", otherName);

    // Both ports are destroyed at the end of each round, which frees the terminal for the first
    // port of the next one.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CounterPort first(devices());
        CounterPort second(devices());
        first.setPortName(c.firstPort);
        second.setPortName(c.secondPort);
        first.open();

        EXPECT_EQ(portError([&] { second.open(); }), kBusy);
        EXPECT_FALSE(second.isOpen());
        EXPECT_TRUE(first.isOpen());

        // Once the holder closes, the refused port opens with no further setup, so the failed
        // attempt left nothing behind.
        first.close();
        second.open();
        EXPECT_TRUE(second.isOpen());
    }
}

TEST_F(OpenClose, PortNameCannotChangeWhileOpen)
{
    linkPort("com1", device.slavePath());
    CounterPort port(devices());
    port.setPortName("COM1");
    port.open();

    // Even the name the port already has is refused: setting COM1 on an open COM1 throws as COM2
    // does.
    for (const char *name : {"COM1", "COM2"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(portError([&] { port.setPortName(name); }), kOpenProperty);
        EXPECT_EQ(port.portName(), "COM1");
        EXPECT_TRUE(port.isOpen());
    }

    port.close();
    port.setPortName("COM2");
    EXPECT_EQ(port.portName(), "COM2");
}

TEST(PortCalled, NamesThePortAsTheOperatorKnowsItWithADifferentDeviceInBrackets)
{
    // The Windows device prefix is dropped before the comparison, so \\.\COM1 equals COM1 and gets
    // no brackets, while \\.\COM5 gives "COM1 (COM5)". An empty device also leaves the bare name.
    const struct
    {
        const char *port;
        const char *device;
        const char *called;
    } cases[] = {
        {"COM1", "\\\\.\\COM1", "COM1"},
        {"COM1", "\\\\.\\COM5", "COM1 (COM5)"},
        {"COM2", "/dev/serial/by-id/usb-FTDI_FT232R-if00-port0", "COM2 (/dev/serial/by-id/usb-FTDI_FT232R-if00-port0)"},
        {"COM1", "", "COM1"},
    };
    for (const auto &each : cases)
        EXPECT_EQ(portCalled(QString::fromUtf8(each.port), QString::fromUtf8(each.device)), QString::fromUtf8(each.called))
            << each.device;
}

} // namespace dravo
