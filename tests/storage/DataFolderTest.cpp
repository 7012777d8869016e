#include "storage/DataFolder.h"

#include "support/ScratchFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace {

// Sets or clears HOME for one test and puts the old value back.
class HomeVariable
{
public:
    HomeVariable() : m_wasSet(qEnvironmentVariableIsSet("HOME")), m_old(qgetenv("HOME")) {}
    ~HomeVariable()
    {
        if (m_wasSet)
            qputenv("HOME", m_old);
        else
            qunsetenv("HOME");
    }

private:
    bool m_wasSet;
    QByteArray m_old;
};

QString passwordDatabaseHome()
{
    const passwd *user = getpwuid(getuid());
    return user ? QString::fromLocal8Bit(user->pw_dir) : QString();
}

TEST(DataFolder, DefaultIsKestrovaInTheHomeFolder)
{
    HomeVariable restore;
    qputenv("HOME", "/srv/press");
    EXPECT_EQ(defaultDataFolder(), "/srv/press/kestrova");
    qputenv("HOME", "/");
    EXPECT_EQ(defaultDataFolder(), "/kestrova");
}

TEST(DataFolder, WithoutHomeTheDefaultComesFromThePasswordDatabase)
{
    HomeVariable restore;
    const QString expected = QDir(passwordDatabaseHome()).filePath("kestrova");
    qunsetenv("HOME");
    EXPECT_EQ(defaultDataFolder(), expected);
    qputenv("HOME", "");
    EXPECT_EQ(defaultDataFolder(), expected);
}

TEST(DataFolder, FilePathsInsideTheFolder)
{
    EXPECT_EQ(lastParamsPath("/home/op/kestrova"), "/home/op/kestrova/lastparams.ini");
    EXPECT_EQ(destinationsPath("/home/op/kestrova"), "/home/op/kestrova/arrow.ini");
}

TEST(DataFolder, EnsureCreatesAMissingFolder)
{
    QTemporaryDir parent;
    const QString folder = parent.filePath("kestrova");
    ensureDataFolder(folder);
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST(DataFolder, EnsureCreatesOneLevelOnly)
{
    QTemporaryDir parent;
    const QString missingParent = parent.filePath("absent");
    ensureDataFolder(missingParent + "/kestrova");
    EXPECT_FALSE(QFileInfo::exists(missingParent));
}

TEST(DataFolder, EnsureLeavesWhatIsThereAlone)
{
    QTemporaryDir parent;
    const QString folder = parent.filePath("kestrova");
    ASSERT_TRUE(QDir().mkdir(folder));
    writeBytes(folder + "/arrow.ini", "kept\r\n");
    ensureDataFolder(folder);
    EXPECT_EQ(readBytes(folder + "/arrow.ini"), QByteArray("kept\r\n"));

    const QString plainFile = parent.filePath("plain");
    writeBytes(plainFile, "a file, not a folder");
    ensureDataFolder(plainFile); // creation failing is not reported here
    EXPECT_EQ(readBytes(plainFile), QByteArray("a file, not a folder"));
}

} // namespace
