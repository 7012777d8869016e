#include "port/SerialDevices.h"

#include "port/PortError.h"
#include "port/PortMapping.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

#ifdef Q_OS_WIN
#include <windows.h>
#include <devguid.h>
#include <setupapi.h>
#else
#include <QSerialPortInfo>
#endif

namespace {

QString portKey(int portNumber)
{
    return QStringLiteral("COM%1").arg(portNumber);
}

#ifdef Q_OS_WIN
QString deviceProperty(HDEVINFO devices, SP_DEVINFO_DATA &device, DWORD property)
{
    wchar_t text[512] = {};
    if (!SetupDiGetDeviceRegistryPropertyW(devices, &device, property, nullptr, reinterpret_cast<BYTE *>(text),
                                           sizeof text - sizeof(wchar_t), nullptr))
        return {};
    return QString::fromWCharArray(text);
}

QString portNameOf(HDEVINFO devices, SP_DEVINFO_DATA &device)
{
    HKEY key = SetupDiOpenDevRegKey(devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
    if (key == INVALID_HANDLE_VALUE)
        return {};
    wchar_t name[64] = {};
    DWORD size = sizeof name - sizeof(wchar_t);
    DWORD type = 0;
    const bool read = RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE *>(name), &size) == ERROR_SUCCESS
                      && type == REG_SZ;
    RegCloseKey(key);
    return read ? QString::fromWCharArray(name) : QString();
}
#endif

} // namespace

QString stableDeviceName(const QString &device, const QString &byIdFolder)
{
    const QString target = QFileInfo(device).canonicalFilePath();
    const QDir folder(byIdFolder);
    for (const QFileInfo &link : folder.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        if (link.isSymLink() && !target.isEmpty() && link.canonicalFilePath() == target)
            return link.absoluteFilePath();
    }
    return device;
}

QList<SerialDevice> presentSerialDevices(const QString &byIdFolder)
{
    QList<SerialDevice> present;
#ifdef Q_OS_WIN
    Q_UNUSED(byIdFolder);
    HDEVINFO devices = SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
    if (devices == INVALID_HANDLE_VALUE)
        return present;
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    for (DWORD index = 0; SetupDiEnumDeviceInfo(devices, index, &device); ++index) {
        const QString port = portNameOf(devices, device);
        const int number = port.startsWith(QLatin1String("COM")) ? port.mid(3).toInt() : 0;
        if (number < 1 || number > 256)
            continue;
        present << SerialDevice{port, deviceProperty(devices, device, SPDRP_FRIENDLYNAME),
                                deviceProperty(devices, device, SPDRP_MFG), QString()};
    }
    SetupDiDestroyDeviceInfoList(devices);
    std::sort(present.begin(), present.end(), [](const SerialDevice &a, const SerialDevice &b) {
        return a.path.mid(3).toInt() < b.path.mid(3).toInt();
    });
#else
    for (const QSerialPortInfo &port : QSerialPortInfo::availablePorts())
        present << SerialDevice{stableDeviceName(port.systemLocation(), byIdFolder), port.description(),
                                port.manufacturer(), port.serialNumber()};
#endif
    return present;
}

void assignPortDevice(const PortDevices &devices, int portNumber, const QString &devicePath)
{
#ifdef Q_OS_WIN
    QMap<QString, QString> mapping = readPortMapping(devices.mappingFile);
    mapping.insert(portKey(portNumber), devicePath);
    if (!writePortMapping(devices.mappingFile, mapping))
        throw PortError(QStringLiteral("Не записать назначение порта %1 в файл %2").arg(portKey(portNumber), devices.mappingFile));
#else
    const QString link = portNumber == 1 ? devices.com1Link : devices.com2Link;
    QDir().mkpath(QFileInfo(link).path());
    // The new link goes in place of the old one in one step (a rename replaces it), so the
    // port never leads nowhere.
    const QString fresh = link + QStringLiteral(".new");
    QFile::remove(fresh);
    if (!QFile::link(devicePath, fresh)
        || std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(link).constData()) != 0) {
        QFile::remove(fresh);
        throw PortError(QStringLiteral("Не записать ссылку %1 на устройство %2 для порта %3")
                            .arg(link, devicePath, portKey(portNumber)));
    }
#endif
}
