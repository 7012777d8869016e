#pragma once

#include <QString>

namespace dravo {

// Where the port names lead on this machine.
struct PortDevices {
    // A symlink at one of these paths overrides the default device of that port.
    QString com1Link;
    QString com2Link;
    QString com1Default = QStringLiteral("/dev/ttyS0");
    QString com2Default = QStringLiteral("/dev/ttyS1");
    // Windows: a UTF-8 file ("COM1=COM5", a line a port) leading a port name to another
    // device, such as a USB adapter the system numbered COM5.
    QString mappingFile;
};

// The real device a port name ("COM1", "COM2") opens: the port's link when there is one,
// else the default, followed through every symlink so that two names leading to one
// device give one path. A link or default that leads nowhere comes back as its target, so
// messages can name it; any other port name has no device and gives an empty path. On
// Windows the port opens "\\.\COM1", or the device the mapping file gives it.
QString resolvePortDevice(const PortDevices &devices, const QString &portName);

// The port as the operator knows it, for messages: "COM1", with the device it opens in
// brackets where that is another name ("COM1 (/dev/ttyUSB0)", "COM1 (COM5)").
QString portCalled(const QString &portName, const QString &device);

} // namespace dravo
