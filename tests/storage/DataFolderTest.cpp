/*
 * Checks where the data folder lies on each platform, how the file paths are built from it, and
 * what ensureExists() may change on disk. Off Windows the default comes from HOME, or from the
 * password database when HOME gives nothing, so those tests change the process environment and
 * restore it. The creation tests work below a temporary directory that goes away with the test.
 */
#include "storage/DataFolder.h"

#include "support/ScratchFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifndef Q_OS_WIN
#include <pwd.h>
#include <unistd.h>
#endif

namespace dravo {

namespace {

#ifdef Q_OS_WIN
TEST(DataFolder, OnWindowsItIsKestrovaOnDriveC)
{
    const DataFolder folder = DataFolder::installed();
    EXPECT_EQ(folder.path(), "C:\\kestrova");
    EXPECT_EQ(folder.lastParamsFile(), "C:\\kestrova\\lastparams.ini");
    EXPECT_EQ(folder.destinationsFile(), "C:\\kestrova\\arrow.ini");
    EXPECT_EQ(folder.journalFile(), "C:\\kestrova\\journal.sqlite");
}
#else

// Sets or clears HOME for one test and puts the old value back.
class HomeVariable
{
public:
    // The flag is kept beside the value so that a HOME that was unset is put back as unset, not as
    // an empty string.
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
    // A user without an entry gives a null pointer, which becomes an empty home.
    return user ? QString::fromLocal8Bit(user->pw_dir) : QString();
}

TEST(DataFolder, DefaultIsKestrovaInTheHomeFolder)
{
    // Must be built before the first qputenv(), since the constructor reads the value that the
    // destructor puts back.
    HomeVariable restore;
    qputenv("HOME", "/srv/press");
    EXPECT_EQ(DataFolder::installed().path(), "/srv/press/kestrova");
    // A home of "/" must give "/kestrova", without a doubled slash.
    qputenv("HOME", "/");
    EXPECT_EQ(DataFolder::installed().path(), "/kestrova");
}

TEST(DataFolder, WithoutHomeTheDefaultComesFromThePasswordDatabase)
{
    HomeVariable restore;
    const QString expected = QDir(passwordDatabaseHome()).filePath("kestrova");
    qunsetenv("HOME");
    EXPECT_EQ(DataFolder::installed().path(), expected);
    // A HOME that is set but empty counts as missing, so the same fallback answers.
    qputenv("HOME", "");
    EXPECT_EQ(DataFolder::installed().path(), expected);
}

#endif

TEST(DataFolder, EveryPathLiesInsideTheFolder)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "Windows paths are checked above";
#endif
    const DataFolder folder("/home/op/kestrova");
    EXPECT_EQ(folder.lastParamsFile(), "/home/op/kestrova/lastparams.ini");
    EXPECT_EQ(folder.destinationsFile(), "/home/op/kestrova/arrow.ini");
    EXPECT_EQ(folder.portLink(1), "/home/op/kestrova/com1");
    EXPECT_EQ(folder.portLink(2), "/home/op/kestrova/com2");
}

TEST(DataFolder, EnsureCreatesAMissingFolder)
{
    QTemporaryDir parent;
    const QString folder = parent.filePath("kestrova");
    DataFolder(folder).ensureExists();
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST(DataFolder, EnsureCreatesOneLevelOnly)
{
    QTemporaryDir parent;
    const QString missingParent = parent.filePath("absent");
    // Two levels are missing here, and ensureExists() gives up quietly instead of making "absent"
    // as well.
    DataFolder(missingParent + "/kestrova").ensureExists();
    EXPECT_FALSE(QFileInfo::exists(missingParent));
}

TEST(DataFolder, EnsureLeavesWhatIsThereAlone)
{
    QTemporaryDir parent;
    const QString folder = parent.filePath("kestrova");
    ASSERT_TRUE(QDir().mkdir(folder));
    writeBytes(folder + "/arrow.ini", "kept\r\n");
    DataFolder(folder).ensureExists();
    EXPECT_EQ(readBytes(folder + "/arrow.ini"), QByteArray("kept\r\n"));

    const QString plainFile = parent.filePath("plain");
    writeBytes(plainFile, "a file, not a folder");
    DataFolder(plainFile).ensureExists(); // creation failing is not reported here
    EXPECT_EQ(readBytes(plainFile), QByteArray("a file, not a folder"));
}

} // namespace

} // namespace dravo
