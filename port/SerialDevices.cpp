/*
 * Lists the serial devices present on the machine and ties a chosen one to a port number. On
 * Windows the list merges the device manager's ports with those in the registry, and an assignment
 * is an entry in the mapping file. Elsewhere the list comes from Qt, with stable link names put in
 * place of device paths where there are any, and an assignment is a symlink. Either form is what
 * resolvePortDevice later reads, so a device path from the list can be assigned as it stands.
 */
#include "port/SerialDevices.h"

#include "port/PortError.h"
#include "port/PortMapping.h"
#include "textconv/Wording.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cstdio>

#ifdef Q_OS_WIN
#include <windows.h>
#include <devguid.h>
#include <setupapi.h>
#else
#include <QSerialPortInfo>
#endif

namespace dravo {

namespace {

QString portKey(int portNumber)
{
    return QStringLiteral("COM%1").arg(portNumber);
}

#ifdef Q_OS_WIN
// The buffer starts zeroed and the call is told of one character less than it holds, so the text
// always ends in a null. A property that is absent or too long gives an empty string.
QString deviceProperty(HDEVINFO devices, SP_DEVINFO_DATA &device, DWORD property)
{
    wchar_t text[512] = {};
    if (!SetupDiGetDeviceRegistryPropertyW(devices, &device, property, nullptr, reinterpret_cast<BYTE *>(text),
                                           sizeof text - sizeof(wchar_t), nullptr))
        return {};
    return QString::fromWCharArray(text);
}

// Takes the name from the PortName value in the device's own registry key. A key that can't be
// opened, or a value that isn't a plain string, gives an empty name, which comNumber turns into 0
// and the listing drops.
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

// The ports Windows' serial drivers have made, by their names: where the device manager
// lists no "Ports" (under Wine), these are the only ones to be found.
QStringList mappedSerialPorts()
{
    QStringList ports;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return ports;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256] = {};
        // Both sizes are overwritten by the call with the lengths it found, so they are set afresh
        // for each entry. This one counts characters, portSize counts bytes.
        DWORD nameSize = 255;
        wchar_t port[64] = {};
        DWORD portSize = sizeof port - sizeof(wchar_t);
        DWORD type = 0;
        const LONG read = RegEnumValueW(key, index, name, &nameSize, nullptr, &type, reinterpret_cast<BYTE *>(port), &portSize);
        if (read == ERROR_NO_MORE_ITEMS)
            break;
        if (read == ERROR_SUCCESS && type == REG_SZ)
            ports << QString::fromWCharArray(port);
    }
    RegCloseKey(key);
    return ports;
}

// "COM12" gives 12; "LPT1", a bare "COM" and an empty name give 0, which callers treat as no COM
// port.
int comNumber(const QString &port)
{
    return port.startsWith(QLatin1String("COM")) ? port.mid(3).toInt() : 0;
}
#endif

} // namespace

// Compares where each link in the folder finally leads with where the device itself leads, and
// gives the first match in name order. Without a match the device comes back unchanged.
QString stableDeviceName(const QString &device, const QString &byIdFolder)
{
    const QString target = QFileInfo(device).canonicalFilePath();
    const QDir folder(byIdFolder);
    // QDir::System is needed because a link to a serial device counts as neither a regular file
    // nor a folder.
    for (const QFileInfo &link : folder.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        // A dead link has an empty canonical path too; without the test for an empty target, a
        // missing device would match it.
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
    if (devices != INVALID_HANDLE_VALUE) {
        SP_DEVINFO_DATA device{};
        // SetupAPI refuses the structure unless its size is filled in first.
        device.cbSize = sizeof device;
        for (DWORD index = 0; SetupDiEnumDeviceInfo(devices, index, &device); ++index) {
            const QString port = portNameOf(devices, device);
            const int number = comNumber(port);
            if (number < 1 || number > 256)
                continue;
            present << SerialDevice{port, deviceProperty(devices, device, SPDRP_FRIENDLYNAME),
                                    deviceProperty(devices, device, SPDRP_MFG), QString()};
        }
        SetupDiDestroyDeviceInfoList(devices);
    }
    // Each port once: the device manager's entry has its friendly name and maker.
    for (const QString &port : mappedSerialPorts()) {
        const int number = comNumber(port);
        const bool listed = std::any_of(present.cbegin(), present.cend(),
                                        [&](const SerialDevice &device) { return device.path == port; });
        if (number >= 1 && number <= 256 && !listed)
            present << SerialDevice{port, QString(), QString(), QString()};
    }
    // Sorted by number, since as text COM10 would come before COM2.
    std::sort(present.begin(), present.end(),
              [](const SerialDevice &a, const SerialDevice &b) { return comNumber(a.path) < comNumber(b.path); });
#else
    for (const QSerialPortInfo &port : QSerialPortInfo::availablePorts())
        present << SerialDevice{stableDeviceName(port.systemLocation(), byIdFolder), port.description(),
                                port.manufacturer(), port.serialNumber()};
#endif
    return present;
}

// Replaces whatever the port led to before and throws PortError when that can't be written.
// Outside Windows, any number but 1 means the second port.
void assignPortDevice(const PortDevices &devices, int portNumber, const QString &devicePath)
{
#ifdef Q_OS_WIN
    // The file is rewritten whole, so the other ports' entries are read first and carried over.
    QMap<QString, QString> mapping = readPortMapping(devices.mappingFile);
    mapping.insert(portKey(portNumber), devicePath);
    if (!writePortMapping(devices.mappingFile, mapping))
        throw PortError(wording("SerialDevices", "Не записать назначение порта %1 в файл %2").arg(portKey(portNumber), devices.mappingFile));
#else
    const QString link = portNumber == 1 ? devices.com1Link : devices.com2Link;
    QDir().mkpath(QFileInfo(link).path());
    // The new link goes in place of the old one in one step (a rename replaces it), so the
    // port never leads nowhere.
    const QString fresh = link + QStringLiteral(".new");
    // A link left by an interrupted assignment would make QFile::link fail, as it doesn't replace
    // an existing name.
    QFile::remove(fresh);
    // std::rename is used because QFile::rename refuses a target that already exists.
    if (!QFile::link(devicePath, fresh)
        || std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(link).constData()) != 0) {
        QFile::remove(fresh);
        throw PortError(wording("SerialDevices", "Не записать ссылку %1 на устройство %2 для порта %3")
                            .arg(link, devicePath, portKey(portNumber)));
    }
#endif
}

} // namespace dravo
