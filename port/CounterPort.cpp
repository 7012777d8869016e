#include "port/CounterPort.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QScopedValueRollback>

#include <cerrno>
#include <utility>

#ifndef Q_OS_WIN
#include <sys/stat.h>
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
// Serial devices belong to a group users are put into (dialout on Debian, uucp elsewhere):
// joining it is the fix. Any other device can only be opened up by its owner.
QString noAccessText(const QString &device)
{
    const QFileInfo info(device);
    const QString group = info.group();
    static const QStringList serialGroups = {QStringLiteral("dialout"), QStringLiteral("uucp"), QStringLiteral("serial")};
    if (serialGroups.contains(group))
        return QStringLiteral("Нет доступа к порту %1: пользователь должен входить в группу %2").arg(device, group);
    struct stat status{};
    const int mode = ::stat(QFile::encodeName(device).constData(), &status) == 0 ? int(status.st_mode & 07777) : 0;
    return QStringLiteral("Нет доступа к порту %1: устройство не дает доступа этому пользователю (владелец %2, группа %3, права %4)")
        .arg(device, info.owner(), group, QString::number(mode, 8).rightJustified(4, u'0'));
}

// Qt reports a busy device and a forbidden one with the same error; only the second
// has a fix the operator can be told, so it is found out before Qt tries.
void checkAccess(const QString &device)
{
    if (::access(QFile::encodeName(device).constData(), R_OK | W_OK) == 0)
        return;
    if (errno == EACCES || errno == EPERM)
        throw PortError(noAccessText(device));
    if (errno == ENOENT || errno == ENOTDIR)
        throw PortError(missingDeviceText());
}
#endif

} // namespace

CounterPort::CounterPort(PortDevices devices, QObject *parent)
    : QObject(parent), m_devices(std::move(devices))
{
    // Queued, so a receiver never runs inside Qt's own read notification and may close
    // the port or run a nested event loop there.
    connect(&m_serial, &QSerialPort::readyRead, this, &CounterPort::deliverReceived, Qt::QueuedConnection);
    connect(&m_serial, &QSerialPort::errorOccurred, this, &CounterPort::noticeError);
}

CounterPort::~CounterPort()
{
    disconnect(&m_serial, nullptr, this, nullptr);
    // The device should see the lines drop even when the program ends with the port open.
    if (isOpen())
        switchControlLines(false);
    m_serial.close();
}

QString CounterPort::portName() const
{
    return m_portName;
}

void CounterPort::setPortName(const QString &name)
{
    if (isOpen())
        throw PortError(QStringLiteral("Нельзя менять свойство, пока порт открыт"));
    m_portName = name;
}

QString CounterPort::devicePath() const
{
    return resolvePortDevice(m_devices, m_portName);
}

bool CounterPort::isOpen() const
{
    return m_serial.isOpen() && !m_lossPending;
}

void CounterPort::open()
{
    if (isOpen())
        return;
    // A loss not yet reported belongs to the previous session: report it before starting anew.
    finishDeviceLoss();

    const QString device = devicePath();
    if (device.isEmpty())
        throw PortError(missingDeviceText());
#ifndef Q_OS_WIN
    checkAccess(device);
#endif
    m_serial.setPortName(device);
    m_serial.clearError();
    if (!m_serial.open(QIODevice::ReadWrite))
        throw PortError(openFailureText(m_serial.error()));
    try {
        applyLineSettings();
    } catch (...) {
        m_serial.close();
        throw;
    }
    m_openDevice = device;
}

void CounterPort::applyLineSettings()
{
    m_serial.clearError();
    const bool settled = m_serial.setBaudRate(QSerialPort::Baud9600)
        && m_serial.setDataBits(QSerialPort::Data8)
        && m_serial.setParity(QSerialPort::NoParity)
        && m_serial.setStopBits(QSerialPort::OneStop)
        && m_serial.setFlowControl(QSerialPort::NoFlowControl);
    if (!settled || !switchControlLines(true))
        throw PortError(QStringLiteral("Ошибка функции SetCommState"));
}

void CounterPort::close()
{
    if (!isOpen())
        return;
    if (!switchControlLines(false))
        throw PortError(QStringLiteral("Ошибка функции EscapeCommFunction"));
    m_serial.close();
}

// DTR first, then RTS, as the device expects.
bool CounterPort::switchControlLines(bool on)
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

void CounterPort::deliverReceived()
{
    if (!isOpen())
        return;
    // A receiver may run a nested event loop (a modal box); what arrives meanwhile waits
    // for it to return instead of reaching it again from inside.
    if (m_delivering) {
        m_deliverAgain = true;
        return;
    }
    const QByteArray bytes = m_serial.readAll();
    if (bytes.isEmpty())
        return;
    m_delivering = true;
    const auto afterDelivery = qScopeGuard([this] {
        m_delivering = false;
        if (std::exchange(m_deliverAgain, false))
            QMetaObject::invokeMethod(this, &CounterPort::deliverReceived, Qt::QueuedConnection);
    });
    emit received(bytes);
}

void CounterPort::noticeError(QSerialPort::SerialPortError error)
{
    const bool deviceGone = error == QSerialPort::ReadError || error == QSerialPort::ResourceError;
    if (!deviceGone || m_switchingLines || !isOpen())
        return;
    // A vanished device makes Qt repeat this error at full speed for as long as the port
    // is open. From here on the port counts as closed; the device itself is released once
    // Qt has left its read notification, which must not be torn down from inside.
    m_lossPending = true;
    QMetaObject::invokeMethod(this, &CounterPort::finishDeviceLoss, Qt::QueuedConnection);
}

void CounterPort::finishDeviceLoss()
{
    if (!m_lossPending)
        return;
    m_lossPending = false;
    m_serial.close();
    emit lost(QStringLiteral("Связь с портом %1 потеряна: устройство отключено").arg(m_openDevice));
}
