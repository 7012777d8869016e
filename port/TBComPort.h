#pragma once

#include "port/EComPort.h"
#include "port/PortDevices.h"

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>

#include <functional>

// The counter device's serial line: 9600 bit/s, 8 data bits, no parity, one stop bit,
// no flow control, held exclusively while open. Received bytes are announced through
// OnRxChar and taken with ReadStr; a device that vanishes closes the port and is
// reported through OnDeviceLost.
class TBComPort : public QObject
{
    Q_OBJECT
public:
    explicit TBComPort(PortDevices devices, QObject *parent = nullptr);
    ~TBComPort() override;

    QString Port() const;
    // Refused while open, even for the same name.
    void setPort(const QString &name);

    // Does nothing when already connected; throws EComPort when the port cannot be opened.
    void Open();
    // Does nothing when not connected; no OnRxChar arrives after it returns.
    void Close();
    bool Connected() const;

    // Up to maxBytes of the bytes already received; never waits for more.
    QByteArray ReadStr(int maxBytes);

    // The real device the current port name leads to.
    QString devicePath() const;

    // Called on the main thread, one call at a time, with the number of bytes waiting (> 0).
    std::function<void(TBComPort *Sender, int Count)> OnRxChar;
    // The device vanished while open; the port is already closed when this is called.
    std::function<void(const QString &message)> OnDeviceLost;

private:
    void applyLineSettings();
    bool switchControlLines(bool on);
    void deliverReceived();
    void noticeError(QSerialPort::SerialPortError error);
    void finishDeviceLoss();

    PortDevices m_devices;
    QString m_port = QStringLiteral("COM2");
    QSerialPort m_serial{this};
    QString m_openDevice;           // the device of the current session, for the loss message
    bool m_switchingLines = false;  // errors of DTR/RTS switching are answered by the switch itself
    bool m_lossPending = false;     // the device vanished; the port is released on the next turn
    bool m_delivering = false;
    bool m_deliverAgain = false;
};
