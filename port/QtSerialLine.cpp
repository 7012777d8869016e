/*
 * Drives one QSerialPort behind the SerialLine interface. Opening comes first, then the line
 * settings and the control lines, each answering failure by its return value. Arriving bytes are
 * announced by readyRead and wait in Qt's buffer until readAll takes them. A read or resource
 * error on the open port is passed on as broken, from inside Qt's own error signal.
 */
#include "port/QtSerialLine.h"

#include <QScopedValueRollback>

#include <sys/ioctl.h>

namespace dravo {

std::unique_ptr<SerialLine> makeSerialLine()
{
    return std::make_unique<QtSerialLine>();
}

QtSerialLine::QtSerialLine()
{
    // Bounded, so that a reader holding off stops the reading from the device.
    m_serial.setReadBufferSize(64 * 1024);
    connect(&m_serial, &QSerialPort::readyRead, this, &SerialLine::readyRead);
    connect(&m_serial, &QSerialPort::errorOccurred, this, &QtSerialLine::noticeError);
}

QtSerialLine::~QtSerialLine()
{
    // The member port is destroyed after this body, and must not signal into a half-destroyed line
    // while it closes.
    disconnect(&m_serial, nullptr, this, nullptr);
}

std::optional<SerialLine::OpenFailure> QtSerialLine::open(const QString &device)
{
    m_serial.setPortName(device);
    m_serial.clearError();
    if (m_serial.open(QIODevice::ReadWrite))
        return std::nullopt;
    switch (m_serial.error()) {
    case QSerialPort::DeviceNotFoundError:
        return OpenFailure::Missing;
    case QSerialPort::PermissionError:
        return OpenFailure::Busy;
    default:
        return OpenFailure::Other;
    }
}

bool QtSerialLine::applyLineSettings()
{
    m_serial.clearError();
    return m_serial.setBaudRate(QSerialPort::Baud9600)
        && m_serial.setDataBits(QSerialPort::Data8)
        && m_serial.setParity(QSerialPort::NoParity)
        && m_serial.setStopBits(QSerialPort::OneStop)
        && m_serial.setFlowControl(QSerialPort::NoFlowControl);
}

bool QtSerialLine::switchControlLines(bool on)
{
    const QScopedValueRollback switching(m_switchingLines, true);
    // A device that doesn't support the line counts as switched, so it can still be used.
    const auto switched = [this](bool ok) {
        return ok || m_serial.error() == QSerialPort::UnsupportedOperationError;
    };
    m_serial.clearError();
    if (!switched(m_serial.setDataTerminalReady(on)))
        return false;
    // Cleared again, so the second answer can't rest on the error of the first switch.
    m_serial.clearError();
    return switched(m_serial.setRequestToSend(on));
}

QByteArray QtSerialLine::readAll()
{
    return m_serial.readAll();
}

bool QtSerialLine::holdsUnreadBytes() const
{
    if (m_serial.bytesAvailable() > 0)
        return true;
    // What the kernel holds reaches Qt's buffer only on the next turn of the event loop.
    int waiting = 0;
    // A closed port has no handle to ask, so isOpen is tested first; a failed query counts as
    // nothing waiting.
    return m_serial.isOpen() && ::ioctl(m_serial.handle(), FIONREAD, &waiting) == 0 && waiting > 0;
}

void QtSerialLine::close()
{
    m_serial.close();
}

bool QtSerialLine::isOpen() const
{
    return m_serial.isOpen();
}

void QtSerialLine::noticeError(QSerialPort::SerialPortError error)
{
    const bool deviceGone = error == QSerialPort::ReadError || error == QSerialPort::ResourceError;
    // A failed open also signals an error, but the port isn't open then, so no break is reported.
    if (deviceGone && !m_switchingLines && m_serial.isOpen())
        emit broken();
}

} // namespace dravo
