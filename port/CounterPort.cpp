#include "port/CounterPort.h"
#include "textconv/Wording.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <cerrno>
#include <utility>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace dravo {

namespace {

QString missingDeviceText()
{
    return wording("CounterPort", "Попытка открыть несуществующий COM-порт");
}

QString openFailureText(SerialLine::OpenFailure failure)
{
    switch (failure) {
    case SerialLine::OpenFailure::Missing:
        return missingDeviceText();
    case SerialLine::OpenFailure::Busy:
        return wording("CounterPort", "Порт занят другой программой");
    case SerialLine::OpenFailure::Other:
        break;
    }
    return wording("CounterPort", "Ошибка функции SetupComm");
}

#ifndef Q_OS_WIN
// Serial devices belong to a group users are put into (dialout on Debian, uucp elsewhere):
// joining it is the fix. Any other device can only be opened up by its owner.
QString noAccessText(const QString &portName, const QString &device)
{
    const QFileInfo info(device);
    const QString group = info.group();
    const QString port = portCalled(portName, device);
    static const QStringList serialGroups = {QStringLiteral("dialout"), QStringLiteral("uucp"), QStringLiteral("serial")};
    if (serialGroups.contains(group))
        return wording("CounterPort", "Нет доступа к порту %1: пользователь должен входить в группу %2").arg(port, group);
    struct stat status{};
    const int mode = ::stat(QFile::encodeName(device).constData(), &status) == 0 ? int(status.st_mode & 07777) : 0;
    return wording("CounterPort", "Нет доступа к порту %1: устройство не дает доступа этому пользователю (владелец %2, группа %3, права %4)")
        .arg(port, info.owner(), group, QString::number(mode, 8).rightJustified(4, u'0'));
}

// Qt reports a busy device and a forbidden one with the same error; only the second
// has a fix the operator can be told, so it is found out before Qt tries.
void checkAccess(const QString &portName, const QString &device)
{
    if (::access(QFile::encodeName(device).constData(), R_OK | W_OK) == 0)
        return;
    if (errno == EACCES || errno == EPERM)
        throw PortError(noAccessText(portName, device));
    if (errno == ENOENT || errno == ENOTDIR)
        throw PortError(missingDeviceText());
}
#endif

} // namespace

CounterPort::CounterPort(PortDevices devices, QObject *parent)
    : QObject(parent), m_devices(std::move(devices)), m_line(makeSerialLine())
{
    // A child, so that tools and tests looking into the port find the line under it.
    m_line->setParent(this);
    // Queued, so a receiver never runs inside the system's own read notification and may
    // close the port or run a nested event loop there.
    connect(m_line.get(), &SerialLine::readyRead, this, &CounterPort::deliverReceived, Qt::QueuedConnection);
    connect(m_line.get(), &SerialLine::broken, this, &CounterPort::noticeBreak);
}

CounterPort::~CounterPort()
{
    disconnect(m_line.get(), nullptr, this, nullptr);
    // The device should see the lines drop even when the program ends with the port open.
    if (isOpen())
        m_line->switchControlLines(false);
    m_line->close();
}

QString CounterPort::portName() const
{
    return m_portName;
}

void CounterPort::setPortName(const QString &name)
{
    if (isOpen())
        throw PortError(wording("CounterPort", "Нельзя менять свойство, пока порт открыт"));
    m_portName = name;
}

QString CounterPort::devicePath() const
{
    return resolvePortDevice(m_devices, m_portName);
}

bool CounterPort::isOpen() const
{
    return m_line->isOpen() && !m_lossPending;
}

bool CounterPort::holdsUnreadBytes() const
{
    return isOpen() && m_line->holdsUnreadBytes();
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
    checkAccess(m_portName, device);
#endif
    if (const auto failure = m_line->open(device))
        throw PortError(openFailureText(*failure));
    try {
        applyLineSettings();
    } catch (...) {
        m_line->close();
        throw;
    }
    m_openDevice = device;
}

void CounterPort::applyLineSettings()
{
    if (!m_line->applyLineSettings() || !m_line->switchControlLines(true))
        throw PortError(wording("CounterPort", "Ошибка функции SetCommState"));
}

void CounterPort::close()
{
    if (!isOpen())
        return;
    if (!m_line->switchControlLines(false))
        throw PortError(wording("CounterPort", "Ошибка функции EscapeCommFunction"));
    m_line->close();
}

void CounterPort::holdReading(bool held)
{
    m_holding = held;
    if (!held)
        QMetaObject::invokeMethod(this, &CounterPort::deliverReceived, Qt::QueuedConnection);
}

void CounterPort::deliverReceived()
{
    if (!isOpen() || m_holding)
        return;
    // A receiver may run a nested event loop (a modal box); what arrives meanwhile waits
    // for it to return instead of reaching it again from inside.
    if (m_delivering) {
        m_deliverAgain = true;
        return;
    }
    const QByteArray bytes = m_line->readAll();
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

void CounterPort::noticeBreak()
{
    if (!isOpen())
        return;
    // A vanished device may be reported again at full speed for as long as the line is
    // open. From here on the port counts as closed; the device itself is released once
    // the line has left its read notification, which must not be torn down from inside.
    m_lossPending = true;
    QMetaObject::invokeMethod(this, &CounterPort::finishDeviceLoss, Qt::QueuedConnection);
}

void CounterPort::finishDeviceLoss()
{
    if (!m_lossPending)
        return;
    m_lossPending = false;
    m_line->close();
    emit lost(wording("CounterPort", "Связь с портом %1 потеряна: устройство отключено").arg(portCalled(m_portName, m_openDevice)));
}

} // namespace dravo
