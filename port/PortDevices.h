#pragma once

#include <QString>

// Where the port names lead on this machine.
struct PortDevices {
    QString dataFolder;  // a symlink named "com1"/"com2" here overrides the default device
    QString com1 = "/dev/ttyS0";
    QString com2 = "/dev/ttyS1";
};

// The real device a port name ("COM1", "COM2") opens: the data folder's link when there is
// one, else the default, followed through every symlink so that two names leading to one
// device give one path. A link or default that leads nowhere comes back as its target, so
// messages can name it; any other port name has no device and gives an empty path.
QString resolvePortDevice(const PortDevices &devices, const QString &portName);
