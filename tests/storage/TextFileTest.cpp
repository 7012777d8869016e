/*
 * Holds the reading and writing of text files to exact bytes: lines split at CR, LF or CR LF, kept
 * on disk in Windows-1251 and written back with CR LF. The raw bytes are laid down and fetched
 * with writeBytes and readBytes, so an error in readLines and a matching one in writeLines cannot
 * cancel out. Failures are caught by failureOf and compared as message text. Most tests work in a
 * temporary folder of their own; the full and the read-only disk are a small mounted tmpfs, and
 * those tests skip where it cannot be mounted.
 */
#include "storage/TextFile.h"

#include "support/ScratchFiles.h"
#include "textconv/Exception.h"

#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

namespace dravo {

namespace {

// The part after the fixed form must be a plain system text: present, no closing full stop.
void expectFileMessage(const QString &message, const QString &form, const QString &path)
{
    const QString prefix = form.arg(path);
    // A failed ASSERT returns from this helper only, so the text after the prefix is not judged
    // when the prefix is wrong, while the calling test goes on to its later checks.
    ASSERT_TRUE(message.startsWith(prefix)) << message.toStdString();
    const QString systemPart = message.mid(prefix.size());
    EXPECT_FALSE(systemPart.isEmpty());
    EXPECT_FALSE(systemPart.endsWith(u'.') || systemPart.endsWith(u' ') || systemPart.endsWith(u'\n'))
        << message.toStdString();
}

// GoogleTest builds a new fixture object for each test, so the folder starts empty every time and
// several tests can use the same name, such as out.ini.
class TextFile : public ::testing::Test
{
protected:
    // Only joins the name to the folder; nothing is created, which is what lets a test ask for a
    // file that is missing.
    QString filePath(const char *name) const { return m_folder.filePath(QString::fromLatin1(name)); }

    QTemporaryDir m_folder;
};

struct SplitCase
{
    const char *name;
    QByteArray bytes;
    // An empty list means no lines at all; a list holding one empty string means one empty line.
    // The cases "empty file" and "only a line end" differ in just this.
    QStringList lines;
};

TEST_F(TextFile, ReadSplitsAtEveryKindOfLineEnd)
{
    using namespace Qt::StringLiterals;
    // The _ba literals keep their full length, so bytes after a NUL do reach the file; a
    // QByteArray made from a plain char pointer would stop at the NUL. For "a\r\r\nb" the first CR
    // has no LF behind it and ends "a", the second pairs with the LF and ends an empty line,
    // giving "a", "", "b".
    const SplitCase cases[] = {
        {"empty file", ""_ba, {}},
        {"text without line end", "abc"_ba, {"abc"}},
        {"final CR LF adds no line", "abc\r\n"_ba, {"abc"}},
        {"text after last line end", "a\r\nb"_ba, {"a", "b"}},
        {"lone CR", "a\rb\r"_ba, {"a", "b"}},
        {"lone LF", "a\nb\n"_ba, {"a", "b"}},
        {"LF then CR is two ends", "a\n\rb"_ba, {"a", "", "b"}},
        {"CR then CR LF", "a\r\r\nb"_ba, {"a", "", "b"}},
        {"LF then CR LF", "a\n\r\nb"_ba, {"a", "", "b"}},
        {"only a line end", "\r\n"_ba, {""}},
        {"two empty lines", "\r\n\r\n"_ba, {"", ""}},
        {"mixed ends", "1\r2\n3\r\n4"_ba, {"1", "2", "3", "4"}},
        {"blanks are kept", " x \t\r\n"_ba, {" x \t"}},
        {"NUL ends the text", "a\0b\r\nc"_ba, {"a"}},
        {"NUL first", "\0abc\r\n"_ba, {}},
        {"NUL after a line end", "a\r\n\0junk\r\nmore"_ba, {"a"}},
        {"NUL between CR and LF", "a\r\0\n"_ba, {"a"}},
    };
    const QString path = filePath("lines.ini");
    for (const SplitCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The same file serves every case; writeBytes truncates it, so nothing of a longer earlier
        // case remains.
        writeBytes(path, c.bytes);
        EXPECT_EQ(readLines(path), c.lines);
    }
}

TEST_F(TextFile, ReadDecodesWindows1251)
{
    const QString path = filePath("cyrillic.ini");
    // Ё, ё and № are bytes A8, B8 and B9, outside the run C0 to FF that holds А to я, so decoding
    // by one fixed offset would fail here.
    writeBytes(path, QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2, \xec\xe8\xf0\r\n\xa8\xb8\xda\xfa \xb9\r\n"));
    EXPECT_EQ(readLines(path), QStringList({"Привет, мир", "ЁёЪъ №"}));
}

TEST_F(TextFile, WriteEndsEveryLineWithCrLfInWindows1251)
{
    const QString path = filePath("out.ini");
    // The empty string in the middle must come out as a bare CR LF, hence two pairs in a row in
    // the expected bytes, and the last line gets its line end too.
    writeLines(path, {"Привет, мир", "", "ЁёЪъ №"});
    EXPECT_EQ(readBytes(path), QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2, \xec\xe8\xf0\r\n\r\n\xa8\xb8\xda\xfa \xb9\r\n"));
}

TEST_F(TextFile, WriteOfNoLinesGivesAnEmptyFile)
{
    const QString path = filePath("out.ini");
    // Old content is put there first, so a writer that does nothing for an empty list would be
    // noticed.
    writeBytes(path, "old\r\n");
    writeLines(path, {});
    // readBytes gives a "<cannot read" text for a file it cannot open, so an empty result proves
    // that the file exists.
    EXPECT_EQ(readBytes(path), QByteArray());
}

TEST_F(TextFile, EveryWindows1251CharacterSurvivesWriteAndRead)
{
    // Each byte but the line ends and NUL, read then written back: a wrong code page
    // or a lossy conversion changes some of them.
    QByteArray allBytes;
    // Gives 253 bytes, 255 less CR and LF. Among them is 98 hex, to which Windows-1251 assigns no
    // character; it has to come back as well.
    for (int byte = 1; byte < 256; ++byte) {
        if (byte != '\r' && byte != '\n')
            allBytes += char(byte);
    }
    const QString path = filePath("all.ini");
    writeBytes(path, allBytes + "\r\n");
    const QStringList lines = readLines(path);
    // Stops here if some byte was taken for a line end or for the end of the text, before the file
    // is overwritten.
    ASSERT_EQ(lines.size(), 1);
    writeLines(path, lines);
    EXPECT_EQ(readBytes(path), allBytes + "\r\n");
}

TEST_F(TextFile, CharacterOutsideWindows1251BecomesOneSubstituteByte)
{
    // One byte per character, a pair of surrogates included; the rest of the line and the
    // line structure stay intact.
    const QString path = filePath("out.ini");
    // The escapes are UTF-8 for U+4E2D and U+1F600. The second takes two UTF-16 units, yet each
    // character gives a single 1A byte, and Б follows as C1.
    writeLines(path, {QString::fromUtf8("A\xe4\xb8\xad\xf0\x9f\x98\x80Б"), "next"});
    EXPECT_EQ(readBytes(path), QByteArray("A\x1a\x1a\xc1\r\nnext\r\n"));
}

TEST_F(TextFile, MissingFileCannotBeOpened)
{
    const QString path = filePath("missing.ini");
    // The arg call with two values fills both places in one pass, so a percent sign within the
    // path would not be taken for a place.
    EXPECT_EQ(failureOf([&] { readLines(path); }),
              QStringLiteral("Cannot open file \"%1\". %2").arg(path, systemText(ENOENT)));
}

TEST_F(TextFile, FolderCannotBeOpenedAsFile)
{
    const QString path = filePath("folder.ini");
    ASSERT_TRUE(QDir().mkdir(path));
    // Only the form is compared, as the system's reason for refusing a folder is left open.
    expectFileMessage(failureOf([&] { readLines(path); }), QStringLiteral("Cannot open file \"%1\". "), path);
}

TEST_F(TextFile, FileUnderARegularFileCannotBeCreated)
{
    // A regular file stands where the path needs a folder, which the system reports as ENOTDIR.
    const QString notAFolder = filePath("plain");
    writeBytes(notAFolder, "keep me");
    const QString path = notAFolder + "/out.ini";
    EXPECT_EQ(failureOf([&] { writeLines(path, {"x"}); }),
              QStringLiteral("Cannot create file \"%1\". %2").arg(path, systemText(ENOTDIR)));
    EXPECT_EQ(readBytes(notAFolder), QByteArray("keep me"));
}

TEST_F(TextFile, FolderInPlaceOfTheFileCannotBeCreated)
{
    const QString path = filePath("folder.ini");
    ASSERT_TRUE(QDir().mkdir(path));
    expectFileMessage(failureOf([&] { writeLines(path, {"x"}); }), QStringLiteral("Cannot create file \"%1\". "), path);
    // The failed write must not have replaced or removed the folder, though it is empty.
    EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST(TextFileOnTmpfs, ReadOnlyDiskKeepsTheOldFile)
{
    ScratchTmpfs disk(64 * 1024);
    if (!disk.isMounted()) {
        GTEST_SKIP() << "cannot mount a tmpfs here (" << disk.failure().toStdString()
                     << "); a read-only disk needs one";
    }
    const QString path = disk.path() + "/old.ini";
    // The old file has to be written before the remount, since afterwards the disk takes no more
    // writes.
    writeBytes(path, "old\r\n");
    ASSERT_TRUE(disk.remountReadOnly());

    expectFileMessage(failureOf([&] { writeLines(path, {"new"}); }), QStringLiteral("Cannot create file \"%1\". "), path);
    EXPECT_EQ(readBytes(path), QByteArray("old\r\n"));
    // The listing includes hidden names, so a temporary file left beside old.ini would show.
    EXPECT_EQ(folderEntries(disk.path()), QStringList({"old.ini"}));
}

struct FullDiskCase
{
    const char *name;
    int diskBytes;
    bool fillDisk;
    QStringList lines;
};

// The second case needs 2000 lines of 100 one-byte letters plus CR LF, 204000 bytes, on a disk of
// 65536.
TEST(TextFileOnTmpfs, FullDiskGivesStreamWriteErrorAndKeepsTheOldFile)
{
    // A short write is met either when the lines go out (large data) or when the
    // buffered rest is written at the end (small data on a disk with no room left).
    const FullDiskCase cases[] = {
        {"small data, disk already full", 64 * 1024, true, {"new line"}},
        {"data larger than the free space", 64 * 1024, false, QStringList(2000, QString(100, u'Ж'))},
    };
    for (const FullDiskCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own disk, unmounted at the end of the round, so a filled one does not
        // affect the next.
        ScratchTmpfs disk(c.diskBytes);
        if (!disk.isMounted()) {
            GTEST_SKIP() << "cannot mount a tmpfs here (" << disk.failure().toStdString()
                         << "); a full disk needs one";
        }
        const QString path = disk.path() + "/old.ini";
        writeBytes(path, "old\r\n");
        if (c.fillDisk) {
            ASSERT_TRUE(disk.fillUp());
        }
        // Taken after fillUp, so that its filler file counts as present before the write.
        const QStringList before = folderEntries(disk.path());

        EXPECT_EQ(failureOf([&] { writeLines(path, c.lines); }), QStringLiteral("Stream write error"));
        EXPECT_EQ(readBytes(path), QByteArray("old\r\n"));
        EXPECT_EQ(folderEntries(disk.path()), before) << "a temporary file was left behind";
    }
}

} // namespace

} // namespace dravo
