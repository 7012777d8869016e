#include "port/TBComPort.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QScopedValueRollback>

#include <cerrno>
#include <climits>
#include <utility>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace {

QString missingDeviceText()
{
    return QStringLiteral("Попытка открыть несуществующий COM-порт");
}

QString openFailureText(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return missingDeviceText();
    case QSerialPort::PermissionError:
        return QStringLiteral("Порт занят другой программой");
    default:
        return QStringLiteral("Ошибка функции SetupComm");
    }
}

#ifndef Q_OS_WIN
// Serial devices belong to a group (dialout on most systems); joining it is the fix.
QString noAccessText(const QString &device)
{
    QString group = QFileInfo(device).group();
    if (group.isEmpty())
        group = QStringLiteral("dialout");
    return QStringLiteral("Нет доступа к порту %1: пользователь должен входить в группу %2").arg(device, group);
}

// Qt reports a busy device and a forbidden one with the same error; only the second
// has a fix the operator can be told, so it is found out before Qt tries.
void checkAccess(const QString &device)
{
    if (::access(QFile::encodeName(device).constData(), R_OK | W_OK) == 0)
        return;
    if (errno == EACCES || errno == EPERM)
        throw EComPort(noAccessText(device));
    if (errno == ENOENT || errno == ENOTDIR)
        throw EComPort(missingDeviceText());
}
#endif

} // namespace

TBComPort::TBComPort(PortDevices devices, QObject *parent)
    : QObject(parent), m_devices(std::move(devices))
{
    // Queued, so a handler never runs inside Qt's own read notification and may close
    // the port or run a nested event loop there.
    connect(&m_serial, &QSerialPort::readyRead, this, &TBComPort::deliverReceived, Qt::QueuedConnection);
    connect(&m_serial, &QSerialPort::errorOccurred, this, &TBComPort::noticeError);
}

TBComPort::~TBComPort()
{
    disconnect(&m_serial, nullptr, this, nullptr);
    // The device should see the lines drop even when the program ends with the port open.
    if (Connected())
        switchControlLines(false);
    m_serial.close();
}

QString TBComPort::Port() const
{
    return m_port;
}

void TBComPort::setPort(const QString &name)
{
    if (Connected())
        throw EComPort(QStringLiteral("Нельзя менять свойство, пока порт открыт"));
    m_port = name;
}

QString TBComPort::devicePath() const
{
    return resolvePortDevice(m_devices, m_port);
}

bool TBComPort::Connected() const
{
    return m_serial.isOpen() && !m_lossPending;
}

void TBComPort::Open()
{
    if (Connected())
        return;
    // A loss not yet reported belongs to the previous session: report it before starting anew.
    finishDeviceLoss();

    const QString device = devicePath();
    if (device.isEmpty())
        throw EComPort(missingDeviceText());
#ifndef Q_OS_WIN
    checkAccess(device);
#endif
    m_serial.setPortName(device);
    m_serial.clearError();
    if (!m_serial.open(QIODevice::ReadWrite))
        throw EComPort(openFailureText(m_serial.error()));
    try {
        applyLineSettings();
    } catch (...) {
        m_serial.close();
        throw;
    }
    m_openDevice = device;
}

void TBComPort::applyLineSettings()
{
    m_serial.clearError();
    const bool settled = m_serial.setBaudRate(QSerialPort::Baud9600)
        && m_serial.setDataBits(QSerialPort::Data8)
        && m_serial.setParity(QSerialPort::NoParity)
        && m_serial.setStopBits(QSerialPort::OneStop)
        && m_serial.setFlowControl(QSerialPort::NoFlowControl);
    if (!settled || !switchControlLines(true))
        throw EComPort(QStringLiteral("Ошибка функции SetCommState"));
}

void TBComPort::Close()
{
    if (!Connected())
        return;
    if (!switchControlLines(false))
        throw EComPort(QStringLiteral("Ошибка функции EscapeCommFunction"));
    m_serial.close();
}

// DTR first, then RTS, as the device expects.
bool TBComPort::switchControlLines(bool on)
{
    const QScopedValueRollback switching(m_switchingLines, true);
    // A pseudo-terminal has no modem lines: nothing to switch is no failure.
    const auto switched = [this](bool ok) {
        return ok || m_serial.error() == QSerialPort::UnsupportedOperationError;
    };
    m_serial.clearError();
    if (!switched(m_serial.setDataTerminalReady(on)))
        return false;
    m_serial.clearError();
    return switched(m_serial.setRequestToSend(on));
}

QByteArray TBComPort::ReadStr(int maxBytes)
{
    const QString readFailed = QStringLiteral("Ошибка чтения из порта");
    if (!Connected())
        throw EComPort(readFailed);
    if (maxBytes <= 0)
        return {};
    QByteArray bytes(qMin<qint64>(maxBytes, m_serial.bytesAvailable()), Qt::Uninitialized);
    const qint64 got = m_serial.read(bytes.data(), bytes.size());
    if (got < 0)
        throw EComPort(readFailed);
    bytes.truncate(got);
    return bytes;
}

void TBComPort::deliverReceived()
{
    if (!Connected() || !OnRxChar)
        return;
    // A handler may run a nested event loop (a modal box); what arrives meanwhile waits
    // for the handler to return instead of calling it again from inside.
    if (m_delivering) {
        m_deliverAgain = true;
        return;
    }
    const qint64 waiting = m_serial.bytesAvailable();
    if (waiting <= 0)
        return;
    m_delivering = true;
    const auto afterCall = qScopeGuard([this] {
        m_delivering = false;
        if (std::exchange(m_deliverAgain, false))
            QMetaObject::invokeMethod(this, &TBComPort::deliverReceived, Qt::QueuedConnection);
    });
    OnRxChar(this, int(qMin<qint64>(waiting, INT_MAX)));
}

void TBComPort::noticeError(QSerialPort::SerialPortError error)
{
    const bool deviceGone = error == QSerialPort::ReadError || error == QSerialPort::ResourceError;
    if (!deviceGone || m_switchingLines || !Connected())
        return;
    // A vanished device makes Qt repeat this error at full speed for as long as the port
    // is open. From here on the port counts as closed; the device itself is released once
    // Qt has left its read notification, which must not be torn down from inside.
    m_lossPending = true;
    QMetaObject::invokeMethod(this, &TBComPort::finishDeviceLoss, Qt::QueuedConnection);
}

void TBComPort::finishDeviceLoss()
{
    if (!m_lossPending)
        return;
    m_lossPending = false;
    m_serial.close();
    if (OnDeviceLost)
        OnDeviceLost(QStringLiteral("Связь с портом %1 потеряна: устройство отключено").arg(m_openDevice));
}
