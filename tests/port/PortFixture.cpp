/*
 * Gives the port tests a private folder of device links, a wait that keeps events running, and a
 * way to compare thrown errors as text.
 */
#include "port/PortFixture.h"

#include <QFile>
#include <QTest>

namespace dravo {

void PortFixture::SetUp()
{
    ASSERT_TRUE(dataFolder.isValid());
}

PortDevices PortFixture::devices() const
{
    // The two link paths stay empty until linkPort() fills them, so an untouched mapping opens
    // nothing.
    return PortDevices{dataFolder.filePath("com1"), dataFolder.filePath("com2"), nowhere("ttyS0"), nowhere("ttyS1")};
}

QString PortFixture::nowhere(const QString &name) const
{
    return dataFolder.filePath(QStringLiteral("no-such-device-") + name);
}

void PortFixture::linkPort(const QString &linkName, const QString &target)
{
    // Fails when the link already exists.
    ASSERT_TRUE(QFile::link(target, dataFolder.filePath(linkName))) << linkName.toStdString();
}

bool eventually(const std::function<bool()> &condition)
{
    return QTest::qWaitFor(condition, 5000);
}

std::string portError(const std::function<void()> &action)
{
    // PortError comes first, so its text is returned without the "<other exception>" mark.
    try {
        action();
    } catch (const PortError &error) {
        return error.message().toStdString();
    } catch (const std::exception &other) {
        return std::string("<other exception> ") + other.what();
    }
    return "<nothing thrown>";
}

} // namespace dravo
