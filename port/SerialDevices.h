#pragma once

#include "port/PortDevices.h"

#include <QList>
#include <QString>

namespace dravo {

// A serial device present on this machine, as the operator chooses one for COM1 or COM2.
struct SerialDevice
{
    // What the port opens: on Linux the stable /dev/serial/by-id name where the system gives
    // one (a replugged USB adapter keeps it), else the device itself; on Windows "COM5".
    QString path;
    QString description;
    QString maker;
    QString serialNumber;

    bool operator==(const SerialDevice &) const = default;
};

// The serial devices present now: on Linux those Qt knows of, with their stable names from
// the by-id folder given; on Windows COM1 to COM256 that the device manager lists, with
// their friendly names, and those the serial drivers have made (HARDWARE\DEVICEMAP\SERIALCOMM).
QList<SerialDevice> presentSerialDevices(const QString &byIdFolder = QStringLiteral("/dev/serial/by-id"));

// The stable name in the by-id folder that leads to the device, or the device itself.
QString stableDeviceName(const QString &device, const QString &byIdFolder);

// Leads the port (1 or 2) to the device from now on: on Linux its link in the data folder,
// on Windows its line in the mapping file. Throws PortError with a message for the operator.
void assignPortDevice(const PortDevices &devices, int portNumber, const QString &devicePath);

} // namespace dravo
