#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace dravo {

// The operating system's serial device under the counter port: QSerialPort on Linux, the
// Win32 communications API on Windows (Qt SerialPort is not at hand for that build).
// The counter port keeps the session, the messages and the delivery rules; a line only
// opens, sets up, reads and closes one device.
class SerialLine : public QObject
{
    Q_OBJECT
public:
    enum class OpenFailure { Missing, Busy, Other };

    using QObject::QObject;

    // Opens the device for reading and writing, exclusively.
    virtual std::optional<OpenFailure> open(const QString &device) = 0;
    // 9600 bit/s, 8 data bits, no parity, one stop bit, no flow control.
    virtual bool applyLineSettings() = 0;
    // DTR first, then RTS. A device without modem lines (a pseudo-terminal) is no failure.
    virtual bool switchControlLines(bool on) = 0;
    // What has arrived since the last call.
    virtual QByteArray readAll() = 0;
    // Bytes have arrived that readAll() has not handed out yet, or that the system holds for
    // the next read: the line is not quiet, whatever the time since the last read.
    virtual bool holdsUnreadBytes() const = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

signals:
    // New bytes wait in readAll(). May be emitted from inside the system's notification.
    void readyRead();
    // The device vanished while open: reading stopped for good.
    void broken();
};

// The line this system's build has.
std::unique_ptr<SerialLine> makeSerialLine();

} // namespace dravo
