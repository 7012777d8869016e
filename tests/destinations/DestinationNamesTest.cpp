/*
 * Checks how destination names go to and from their file, and what happens while that file cannot
 * be read. A failed loadOrCreate() leaves the object waiting for the unread names. From then on
 * recoverUnreadNames() throws while reading still fails, hands over the names once it works, and
 * returns nullopt when nothing is left to recover.
 */
#include "destinations/DestinationNames.h"

#include "support/QtPrinters.h"
#include "support/ScratchFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace dravo {

using namespace Qt::StringLiterals;

namespace {

const QByteArray moskvaLine = "\xCC\xCE\xD1\xCA\xC2\xC0\r\n"_ba; // МОСКВА
const QByteArray tulaLine = "\xD2\xD3\xCB\xC0\r\n"_ba;           // ТУЛА

} // namespace

TEST(DestinationNames, AMissingFileIsMadeEmptyAndNamesAreWrittenInTheFilesOwnBytes)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(u"arrow.ini"_s);
    DestinationNames names(file);

    EXPECT_EQ(names.loadOrCreate(), QStringList());
    EXPECT_EQ(readBytes(file), QByteArray());

    names.save({u"МОСКВА"_s, u"ТУЛА"_s});
    EXPECT_EQ(readBytes(file), moskvaLine + tulaLine);
    // A second object has no names in memory, so what it returns can come only from the file.
    EXPECT_EQ(DestinationNames(file).loadOrCreate(), (QStringList{u"МОСКВА"_s, u"ТУЛА"_s}));
}

// A file that cannot be read is never taken for an empty list: there is nothing to save
// over it until its names can be read again.
TEST(DestinationNames, NamesThatCouldNotBeReadAreRecoveredOnceTheyCanBe)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(u"arrow.ini"_s);
    // A folder under the file's name exists but cannot be read as a file, which makes loading
    // fail.
    ASSERT_TRUE(QDir().mkpath(file));
    DestinationNames names(file);

    EXPECT_ANY_THROW(names.loadOrCreate());
    EXPECT_ANY_THROW(names.recoverUnreadNames());
    EXPECT_TRUE(QFileInfo(file).isDir());

    ASSERT_TRUE(QDir(file).removeRecursively());
    writeBytes(file, moskvaLine);
    EXPECT_EQ(names.recoverUnreadNames(), QStringList{u"МОСКВА"_s});
    // Names are handed over once; a repeat could add them to the list twice.
    EXPECT_EQ(names.recoverUnreadNames(), std::nullopt);
}

TEST(DestinationNames, AnUnreadableFileThatIsRemovedLeavesNothingToRecover)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(u"arrow.ini"_s);
    ASSERT_TRUE(QDir().mkpath(file));
    DestinationNames names(file);
    EXPECT_ANY_THROW(names.loadOrCreate());

    ASSERT_TRUE(QDir(file).removeRecursively());
    // Nullopt, not an empty list: no names were found, rather than a readable file without names.
    EXPECT_EQ(names.recoverUnreadNames(), std::nullopt);
}

} // namespace dravo
