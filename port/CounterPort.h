#pragma once

#include "port/PortDevices.h"
#include "port/PortError.h"
#include "port/SerialLine.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

namespace dravo {

// The counter device's serial line: 9600 bit/s, 8 data bits, no parity, one stop bit,
// no flow control, DTR and RTS on, held exclusively while open. The program only listens.
class CounterPort : public QObject
{
    Q_OBJECT
public:
    explicit CounterPort(PortDevices devices, QObject *parent = nullptr);
    ~CounterPort() override;

    // "COM1" or "COM2"; "COM2" until another is set.
    QString portName() const;
    // Refused while open, even for the same name.
    void setPortName(const QString &name);
    // The real device the current port name leads to.
    QString devicePath() const;

    // Does nothing when already open; throws PortError when the port cannot be opened.
    void open();
    // Does nothing when not open; nothing is received after it returns.
    void close();
    bool isOpen() const;
    // Bytes have arrived that received() has not carried yet.
    bool holdsUnreadBytes() const;
    // While held, nothing more is taken from the device: what it sends waits in the line,
    // and a writer on the other end waits in turn once the line is full.
    void holdReading(bool held);

signals:
    // Bytes from the device, in order, on the main thread. Never emitted again while a
    // receiver is still busy with the last bytes (say, in a modal box): what arrives
    // meanwhile follows once it has returned.
    void received(const QByteArray &bytes);
    // The device vanished while open; the port is already closed. Emitted once per loss.
    void lost(const QString &message);

private:
    void applyLineSettings();
    void deliverReceived();
    void noticeBreak();
    void finishDeviceLoss();

    PortDevices m_devices;
    QString m_portName = QStringLiteral("COM2");
    std::unique_ptr<SerialLine> m_line;
    QString m_openDevice;           // the device of the current session, for the loss message
    bool m_lossPending = false;     // the device vanished; the port is released on the next turn
    bool m_delivering = false;
    bool m_deliverAgain = false;
    bool m_holding = false;
};

} // namespace dravo
