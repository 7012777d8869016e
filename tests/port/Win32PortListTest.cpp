// The ports Windows' serial drivers have made, as the device dialog lists them: under Wine
// the device manager lists no "Ports", so these entries are all the operator can choose from.
#include "port/SerialDevices.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace dravo {

namespace {

// Entries of the drivers' map, written for one test and taken away after it, as a driver
// would write them.
class SerialCommMap
{
public:
    SerialCommMap()
    {
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, nullptr, REG_OPTION_VOLATILE,
                        KEY_READ | KEY_WRITE, nullptr, &key, nullptr);
    }
    ~SerialCommMap()
    {
        for (const std::wstring &name : written)
            RegDeleteValueW(key, name.c_str());
        RegCloseKey(key);
    }
    bool opened() const { return key != nullptr; }
    void text(const std::wstring &name, const std::wstring &port)
    {
        written.push_back(name);
        RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE *>(port.c_str()),
                       DWORD((port.size() + 1) * sizeof(wchar_t)));
    }
    void number(const std::wstring &name, DWORD value)
    {
        written.push_back(name);
        RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE *>(&value), sizeof value);
    }

private:
    HKEY key = nullptr;
    std::vector<std::wstring> written;
};

QStringList listedPorts()
{
    QStringList ports;
    for (const SerialDevice &device : presentSerialDevices())
        ports << device.path;
    return ports;
}

} // namespace

TEST(Win32PortList, TheDriversPortsAreListedOnceInTheirNumbersOrder)
{
    SerialCommMap map;
    ASSERT_TRUE(map.opened());
    map.text(L"\\Device\\DravoSerial12", L"COM12");
    map.text(L"\\Device\\DravoSerial3", L"COM3");
    // Two drivers naming one port: it is still one choice.
    map.text(L"\\Device\\DravoSerial3b", L"COM3");
    // Not a port the program opens: out of range, a printer, a value of another type.
    map.text(L"\\Device\\DravoSerialFar", L"COM300");
    map.text(L"\\Device\\DravoParallel", L"LPT1");
    map.number(L"\\Device\\DravoBroken", 5);

    const QStringList ports = listedPorts();
    EXPECT_EQ(ports.count(QStringLiteral("COM3")), 1) << ports.join(u' ').toStdString();
    EXPECT_EQ(ports.count(QStringLiteral("COM12")), 1) << ports.join(u' ').toStdString();
    EXPECT_LT(ports.indexOf(QStringLiteral("COM3")), ports.indexOf(QStringLiteral("COM12")));
    for (const char *refused : {"COM300", "LPT1", "COM5"})
        EXPECT_FALSE(ports.contains(QLatin1String(refused))) << refused;
}

TEST(Win32PortList, APortTakenAwayIsNoLongerListed)
{
    {
        SerialCommMap map;
        ASSERT_TRUE(map.opened());
        map.text(L"\\Device\\DravoSerial9", L"COM9");
        EXPECT_TRUE(listedPorts().contains(QStringLiteral("COM9")));
    }
    EXPECT_FALSE(listedPorts().contains(QStringLiteral("COM9")));
}

} // namespace dravo
