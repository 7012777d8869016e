#include "port/PortFixture.h"

#include <QFile>

#include <cstdio>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dravo {

namespace {

// The uid and gid of "nobody" on Debian-like systems; any unprivileged ids would do.
constexpr uid_t kUnprivileged = 65534;

QString groupOf(const QString &path)
{
    struct stat info{};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return QString();
    const group *entry = ::getgrgid(info.st_gid);
    return entry ? QString::fromLocal8Bit(entry->gr_name) : QString();
}

// Runs in a child process without privileges, where the device's mode really keeps it out.
[[noreturn]] void openAsUnprivilegedUser(const PortDevices &devices, const QString &expected)
{
    if (::geteuid() == 0
        && (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivileged) != 0 || ::setuid(kUnprivileged) != 0)) {
        std::fprintf(stderr, "cannot drop privileges\n");
        std::_Exit(2);
    }
    CounterPort port(devices);
    port.setPortName("COM1");
    const std::string message = portError([&] { port.open(); });
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    std::_Exit(message == expected.toStdString() ? 0 : 1);
}

} // namespace

using Permission = PortFixture;

TEST_F(Permission, DeviceOfTheSerialGroupNamesTheGroupToJoin)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const group *dialout = ::getgrnam("dialout");
    if (::geteuid() != 0 || !dialout)
        GTEST_SKIP() << "giving the device to the dialout group needs root and that group";
    const QString slave = device.slavePath();
    // Only root and the group may touch the device, and the child process below is neither.
    ASSERT_EQ(::chown(QFile::encodeName(slave).constData(), 0, dialout->gr_gid), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(slave).constData(), 0660), 0);
    const QString expected = QStringLiteral("Нет доступа к порту COM1 (%1): пользователь должен входить в группу dialout").arg(slave);

    // The default mapping leads straight to the device: the data folder is private to root.
    PortDevices toPty = devices();
    toPty.com1Default = slave;
    EXPECT_EXIT(openAsUnprivilegedUser(toPty, expected), ::testing::ExitedWithCode(0), "");
}

TEST_F(Permission, DeviceForItsOwnerAloneNamesOwnerAndMode)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString slave = device.slavePath();
    if (::geteuid() == 0)
        ASSERT_EQ(::chown(QFile::encodeName(slave).constData(), 0, 0), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(slave).constData(), 0600), 0);
    struct stat info{};
    ASSERT_EQ(::stat(QFile::encodeName(slave).constData(), &info), 0);
    const passwd *owner = ::getpwuid(info.st_uid);
    ASSERT_NE(owner, nullptr);
    // Joining a group would not help here, so no group is named as the fix.
    const QString expected =
        QStringLiteral("Нет доступа к порту COM1 (%1): устройство не дает доступа этому пользователю (владелец %2, группа %3, права 0600)")
            .arg(slave, QString::fromLocal8Bit(owner->pw_name), groupOf(slave));

    PortDevices toPty = devices();
    toPty.com1Default = slave;
    EXPECT_EXIT(openAsUnprivilegedUser(toPty, expected), ::testing::ExitedWithCode(0), "");
}

} // namespace dravo
