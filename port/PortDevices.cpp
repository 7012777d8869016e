#include "port/PortDevices.h"

#include "port/PortMapping.h"

#include <QFileInfo>

namespace dravo {

#ifndef Q_OS_WIN
namespace {

// The device behind a path, through every symlink; a path that leads nowhere stays as it is.
QString followToDevice(const QFileInfo &path, const QString &whenMissing)
{
    const QString canonical = path.canonicalFilePath();
    return canonical.isEmpty() ? whenMissing : canonical;
}

} // namespace
#endif

QString resolvePortDevice(const PortDevices &devices, const QString &portName)
{
    const bool isCom1 = portName.compare(QLatin1String("COM1"), Qt::CaseInsensitive) == 0;
    const bool isCom2 = portName.compare(QLatin1String("COM2"), Qt::CaseInsensitive) == 0;
    if (!isCom1 && !isCom2)
        return QString();
#ifdef Q_OS_WIN
    const QString port = isCom1 ? QStringLiteral("COM1") : QStringLiteral("COM2");
    return QStringLiteral("\\\\.\\") + readPortMapping(devices.mappingFile).value(port, port);
#else
    const QString linkPath = isCom1 ? devices.com1Link : devices.com2Link;
    if (!linkPath.isEmpty()) {
        const QFileInfo link(linkPath);
        if (link.isSymLink())
            return followToDevice(link, link.symLinkTarget());
    }
    const QString fallback = isCom1 ? devices.com1Default : devices.com2Default;
    return followToDevice(QFileInfo(fallback), fallback);
#endif
}

QString portCalled(const QString &portName, const QString &device)
{
    // Windows opens a port by its device namespace name, which the operator never sees.
    QString shown = device;
    if (shown.startsWith(QLatin1String("\\\\.\\")))
        shown.remove(0, 4);
    if (shown.isEmpty() || shown.compare(portName, Qt::CaseInsensitive) == 0)
        return portName;
    if (portName.isEmpty())
        return shown;
    return QStringLiteral("%1 (%2)").arg(portName, shown);
}

} // namespace dravo
