/*
 * Exercises loadLastParams() and saveLastParams(), which carry six settings between a CR LF text
 * file and a LastParamsTarget. The lines hold, in order, keep, run, bundle, com1, com2 and format,
 * and a load applies them to the target one by one until a line fails. FakeWindow plays the
 * target, so a test can compare the setter calls as well as the bytes on disk. With no file a load
 * applies the defaults and then writes them, while a save creates nothing. The last tests repeat
 * loads and saves on a small mounted disk that is read-only or full.
 */
#include "storage/LastParams.h"

#include "support/ScratchFiles.h"
#include "storage/DataFolder.h"
#include "textconv/Exception.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

namespace dravo {

using namespace Qt::StringLiterals;

namespace {

// Stands in for the window: keeps the values and records every change in order.
class FakeWindow : public LastParamsTarget
{
public:
    bool keep = false;
    QString run = "initial";
    int bundle = 0;
    bool com1 = false;
    bool com2 = false;
    int format = 0;
    // Setter calls in the order they came, so a test sees where a failed load stopped and whether
    // a value was skipped rather than set to what it already was.
    QStringList applied;

    bool keepLastRun() const override { return keep; }
    void setKeepLastRun(bool value) override { keep = value; applied << u"keep=%1"_s.arg(value); }
    QString runText() const override { return run; }
    void setRunText(const QString &value) override { run = value; applied << "run=" + value; }
    int bundleSizeIndex() const override { return bundle; }
    void setBundleSizeIndex(int value) override { bundle = value; applied << u"bundle=%1"_s.arg(value); }
    bool com1Checked() const override { return com1; }
    void setCom1Checked(bool value) override { com1 = value; applied << u"com1=%1"_s.arg(value); }
    bool com2Checked() const override { return com2; }
    void setCom2Checked(bool value) override { com2 = value; applied << u"com2=%1"_s.arg(value); }
    int formatIndex() const override { return format; }
    void setFormatIndex(int value) override { format = value; applied << u"format=%1"_s.arg(value); }
};

const QByteArray defaultFile = "1\r\n10000\r\n1\r\n1\r\n0\r\n1\r\n"_ba;
// A save writes a checked flag as -1 where the first start wrote 1. Keep and com1 are checked in
// the defaults, so the file grows by two bytes, from 22 to 24.
const QByteArray defaultFileAfterClose = "-1\r\n10000\r\n1\r\n-1\r\n0\r\n1\r\n"_ba;
const QStringList defaultsApplied = {"keep=1", "run=10000", "bundle=1", "com1=1", "com2=0", "format=1"};

class LastParams : public ::testing::Test
{
protected:
    // The fixture does not create this folder. It stays missing, as on a first start, until
    // makeFile(), a load or the test itself makes it.
    QString folder() const { return m_parent.filePath("kestrova"); }
    QString file() const { return DataFolder(folder()).lastParamsFile(); }
    void makeFile(const QByteArray &bytes)
    {
        // mkpath() also succeeds when the folder exists, which lets the table tests call this in a
        // loop. A failed ASSERT leaves only this helper, not the calling test.
        ASSERT_TRUE(QDir().mkpath(folder()));
        writeBytes(file(), bytes);
    }

    QTemporaryDir m_parent;
    FakeWindow window;
};

TEST_F(LastParams, FirstStartAppliesTheDefaultsAndWritesThem)
{
    ASSERT_FALSE(QFileInfo::exists(folder()));
    loadLastParams(DataFolder(folder()), window);
    EXPECT_EQ(window.applied, defaultsApplied);
    EXPECT_EQ(readBytes(file()), defaultFile);
    EXPECT_EQ(readBytes(file()).size(), 22);
}

TEST_F(LastParams, FirstCloseWritesTheCheckMarksAsMinusOne)
{
    loadLastParams(DataFolder(folder()), window);
    saveLastParams(DataFolder(folder()), window);
    EXPECT_EQ(readBytes(file()), defaultFileAfterClose);
    EXPECT_EQ(readBytes(file()).size(), 24);

    FakeWindow next;
    loadLastParams(DataFolder(folder()), next);
    EXPECT_EQ(next.applied, defaultsApplied);
}

TEST_F(LastParams, SaveWritesTheCurrentValues)
{
    makeFile(defaultFile);
    window.keep = false;
    // The run is saved as plain text, inner blank included, and is written even though keep is
    // off.
    window.run = "25 000";
    window.bundle = -1;
    window.com1 = false;
    window.com2 = true;
    window.format = 3;
    saveLastParams(DataFolder(folder()), window);
    EXPECT_EQ(readBytes(file()), "0\r\n25 000\r\n-1\r\n0\r\n-1\r\n3\r\n"_ba);
}

TEST_F(LastParams, SaveKeepsTheLinesAfterTheSixth)
{
    // Only the first six lines are replaced. The later ones go back byte for byte, with the blanks
    // around "eighth", while the 1 on the fifth line returns as -1.
    makeFile("1\r\n500\r\n2\r\n0\r\n1\r\n0\r\nseventh\r\n  eighth  \r\n"_ba);
    loadLastParams(DataFolder(folder()), window);
    EXPECT_EQ(window.applied, QStringList({"keep=1", "run=500", "bundle=2", "com1=0", "com2=1", "format=0"}));
    window.run = "600";
    saveLastParams(DataFolder(folder()), window);
    EXPECT_EQ(readBytes(file()), "-1\r\n600\r\n2\r\n0\r\n-1\r\n0\r\nseventh\r\n  eighth  \r\n"_ba);
}

TEST_F(LastParams, OtherLineEndsAreReadAndRewrittenWithCrLf)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"LF", "1\n555\n2\n0\n-1\n3\n"_ba},
        {"lone CR", "1\r555\r2\r0\r-1\r3\r"_ba},
        {"LF without a final end", "1\n555\n2\n0\n-1\n3"_ba},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FakeWindow fresh;
        makeFile(c.bytes);
        loadLastParams(DataFolder(folder()), fresh);
        EXPECT_EQ(fresh.applied, QStringList({"keep=1", "run=555", "bundle=2", "com1=0", "com2=1", "format=3"}));
        saveLastParams(DataFolder(folder()), fresh);
        EXPECT_EQ(readBytes(file()), "-1\r\n555\r\n2\r\n0\r\n-1\r\n3\r\n"_ba);
    }
}

TEST_F(LastParams, NulByteEndsTheText)
{
    makeFile(defaultFile + "\0junk\r\nmore\r\n"_ba);
    loadLastParams(DataFolder(folder()), window);
    EXPECT_EQ(window.applied, defaultsApplied);
    saveLastParams(DataFolder(folder()), window);
    // The text behind the NUL is not carried over as lines after the sixth would be: the save
    // drops it.
    EXPECT_EQ(readBytes(file()), defaultFileAfterClose);
}

TEST_F(LastParams, CyrillicRunTextTravelsInWindows1251)
{
    // "Партия 7" and "Тираж Ёё" in Windows-1251.
    makeFile("1\r\n\xcf\xe0\xf0\xf2\xe8\xff 7\r\n1\r\n1\r\n0\r\n1\r\n"_ba);
    loadLastParams(DataFolder(folder()), window);
    EXPECT_EQ(window.run, "Партия 7");
    // Ё and ё are A8 and B8 in Windows-1251, outside the block C0 to FF that holds the other
    // Russian letters, so they expose a conversion that only shifts that block.
    window.run = "Тираж Ёё";
    saveLastParams(DataFolder(folder()), window);
    EXPECT_EQ(readBytes(file()), "-1\r\n\xd2\xe8\xf0\xe0\xe6 \xa8\xb8\r\n1\r\n-1\r\n0\r\n1\r\n"_ba);
}

struct LoadCase
{
    const char *name;
    QByteArray bytes;
    QString message; // empty: the file loads
    QStringList applied;
};

// Lines 1 to 5 of a good file, to put behind a line 0 under test.
const QByteArray goodTail = "\r\n777\r\n1\r\n1\r\n0\r\n1\r\n"_ba;
const QStringList keptRunApplied = {"run=777", "bundle=1", "com1=1", "com2=0", "format=1"};
// With keep off the run line is not even looked at: a file holding only "0" fails on index 2,
// while a file holding only "1" fails on index 1.
const QStringList droppedRunApplied = {"bundle=1", "com1=1", "com2=0", "format=1"};

// Builds a good file with one line swapped. The index counts from 0, as the error messages do, and
// must lie in 0 to 5.
QByteArray withLine(int index, const QByteArray &text)
{
    QList<QByteArray> lines = {"1", "777", "1", "1", "0", "1"};
    lines[index] = text;
    return lines.join("\r\n") + "\r\n";
}

TEST_F(LastParams, DamagedFilesStopAtTheFirstBadLine)
{
    // The rows go from files that end too soon, through spellings of the keep flag, to values on
    // the later lines. The NUL row splits its literal because "\000" would be read as one octal
    // escape; its text ends after "10", so index 2 is missing. The flag may be a word or a number,
    // even with blanks around it, and "0,0" counts as zero while "1.5" is refused. An integer may
    // have a blank in front but not behind, and bundle 7 passes because the load does not check
    // the position against a list.
    const LoadCase cases[] = {
        {"empty file", ""_ba, "List index out of bounds (0)", {}},
        {"three lines", "1\r\n500\r\n2\r\n"_ba, "List index out of bounds (3)", {"keep=1", "run=500", "bundle=2"}},
        {"one line unchecking keep", "0\r\n"_ba, "List index out of bounds (2)", {"keep=0"}},
        {"one line checking keep", "1\r\n"_ba, "List index out of bounds (1)", {"keep=1"}},
        {"five lines", "1\r\n500\r\n2\r\n0\r\n1\r\n"_ba, "List index out of bounds (5)",
         {"keep=1", "run=500", "bundle=2", "com1=0", "com2=1"}},
        {"NUL inside the run text", "1\r\n10\0" "00\r\n1\r\n1\r\n0\r\n1\r\n"_ba, "List index out of bounds (2)",
         {"keep=1", "run=10"}},

        {"keep True", "True" + goodTail, {}, QStringList{"keep=1"} + keptRunApplied},
        {"keep true", "true" + goodTail, {}, QStringList{"keep=1"} + keptRunApplied},
        {"keep 2", "2" + goodTail, {}, QStringList{"keep=1"} + keptRunApplied},
        {"keep with blanks", " 1 " + goodTail, {}, QStringList{"keep=1"} + keptRunApplied},
        {"keep -1", "-1" + goodTail, {}, QStringList{"keep=1"} + keptRunApplied},
        {"keep False", "False" + goodTail, {}, QStringList{"keep=0"} + droppedRunApplied},
        {"keep 0", "0" + goodTail, {}, QStringList{"keep=0"} + droppedRunApplied},
        {"keep 0,0", "0,0" + goodTail, {}, QStringList{"keep=0"} + droppedRunApplied},
        {"keep yes", "yes" + goodTail, "'yes' is not a valid boolean value", {}},
        {"keep empty", goodTail, "'' is not a valid boolean value", {}},
        {"keep 1.5", "1.5" + goodTail, "'1.5' is not a valid boolean value", {}},

        {"run text is taken as it is", withLine(1, "  abc,5 "), {},
         {"keep=1", "run=  abc,5 ", "bundle=1", "com1=1", "com2=0", "format=1"}},
        {"bundle with a leading blank", withLine(2, " 2"), {},
         {"keep=1", "run=777", "bundle=2", "com1=1", "com2=0", "format=1"}},
        {"bundle with a trailing blank", withLine(2, "2 "), "'2 ' is not a valid integer value",
         {"keep=1", "run=777"}},
        {"bundle past the list", withLine(2, "7"), {},
         {"keep=1", "run=777", "bundle=7", "com1=1", "com2=0", "format=1"}},
        {"bundle no item", withLine(2, "-1"), {},
         {"keep=1", "run=777", "bundle=-1", "com1=1", "com2=0", "format=1"}},
        {"COM1 not boolean", withLine(3, "on"), "'on' is not a valid boolean value",
         {"keep=1", "run=777", "bundle=1"}},
        {"COM2 not boolean", withLine(4, "off"), "'off' is not a valid boolean value",
         {"keep=1", "run=777", "bundle=1", "com1=1"}},
        {"format not an integer", withLine(5, "1,0"), "'1,0' is not a valid integer value",
         {"keep=1", "run=777", "bundle=1", "com1=1", "com2=0"}},
    };
    for (const LoadCase &c : cases) {
        SCOPED_TRACE(c.name);
        FakeWindow fresh;
        makeFile(c.bytes);
        EXPECT_EQ(failureOf([&] { loadLastParams(DataFolder(folder()), fresh); }), c.message);
        EXPECT_EQ(fresh.applied, c.applied);
        EXPECT_EQ(readBytes(file()), c.bytes) << "loading changed the file";
    }
}

TEST_F(LastParams, ShortFileIsRepairedAtClose)
{
    makeFile("1\r\n500\r\n"_ba);
    EXPECT_EQ(failureOf([&] { loadLastParams(DataFolder(folder()), window); }), "List index out of bounds (2)");
    saveLastParams(DataFolder(folder()), window);
    // Keep and run come from the two good lines; the other four are the window's untouched
    // starting values, all 0 or false.
    EXPECT_EQ(readBytes(file()), "-1\r\n500\r\n0\r\n0\r\n0\r\n0\r\n"_ba);

    FakeWindow next;
    loadLastParams(DataFolder(folder()), next);
    EXPECT_EQ(next.applied, QStringList({"keep=1", "run=500", "bundle=0", "com1=0", "com2=0", "format=0"}));
}

TEST_F(LastParams, EmptyFileIsRepairedAtClose)
{
    makeFile({});
    EXPECT_EQ(failureOf([&] { loadLastParams(DataFolder(folder()), window); }), "List index out of bounds (0)");
    saveLastParams(DataFolder(folder()), window);
    // Nothing was applied, so the window's own starting values are written, the run text among
    // them although keep is off.
    EXPECT_EQ(readBytes(file()), "0\r\ninitial\r\n0\r\n0\r\n0\r\n0\r\n"_ba);
}

TEST_F(LastParams, SaveWithoutAFileCreatesNothing)
{
    saveLastParams(DataFolder(folder()), window);
    EXPECT_FALSE(QFileInfo::exists(folder()));

    ASSERT_TRUE(QDir().mkdir(folder()));
    saveLastParams(DataFolder(folder()), window);
    EXPECT_EQ(folderEntries(folder()), QStringList());
}

TEST_F(LastParams, FolderInPlaceOfTheFileCannotBeOpened)
{
    ASSERT_TRUE(QDir().mkpath(file()));
    const QString prefix = u"Cannot open file \"%1\". "_s.arg(file());

    const QString atLoad = failureOf([&] { loadLastParams(DataFolder(folder()), window); });
    EXPECT_TRUE(atLoad.startsWith(prefix) && atLoad.size() > prefix.size()) << atLoad.toStdString();
    // Something does sit at the path, so this is not taken for a first start and no defaults are
    // applied.
    EXPECT_EQ(window.applied, QStringList());

    const QString atSave = failureOf([&] { saveLastParams(DataFolder(folder()), window); });
    // The save opens the old file before it creates anything, so it fails with the same message as
    // the load.
    EXPECT_EQ(atSave, atLoad);
    EXPECT_TRUE(QFileInfo(file()).isDir());
}

TEST_F(LastParams, DataFolderThatIsAFileCannotTakeTheDefaults)
{
    writeBytes(folder(), "a file where the folder belongs");
    EXPECT_EQ(failureOf([&] { loadLastParams(DataFolder(folder()), window); }),
              u"Cannot create file \"%1\". %2"_s.arg(file(), systemText(ENOTDIR)));
    EXPECT_EQ(window.applied, defaultsApplied) << "the defaults are applied before the write";
    EXPECT_EQ(readBytes(folder()), "a file where the folder belongs"_ba);
}

// A small disk of its own, to fill up or make read-only.
class LastParamsOnTmpfs : public ::testing::Test
{
protected:
    // A skip in SetUp() keeps the test body from running, so the bodies may use the disk without
    // checking the mount.
    void SetUp() override
    {
        if (!disk.isMounted())
            GTEST_SKIP() << "cannot mount a tmpfs here (" << disk.failure().toStdString()
                         << "); this disk fault needs one";
    }
    QString file() const { return DataFolder(disk.path()).lastParamsFile(); }

    ScratchTmpfs disk{16 * 1024};
    FakeWindow window;
};

TEST_F(LastParamsOnTmpfs, ReadOnlyDiskAtLoadAppliesTheDefaultsAndReports)
{
    ASSERT_TRUE(disk.remountReadOnly());
    const QString message = failureOf([&] { loadLastParams(DataFolder(disk.path()), window); });
    EXPECT_TRUE(message.startsWith(u"Cannot create file \"%1\". "_s.arg(file())))
        << message.toStdString();
    EXPECT_EQ(window.applied, defaultsApplied);
    EXPECT_EQ(folderEntries(disk.path()), QStringList());
}

TEST_F(LastParamsOnTmpfs, ReadOnlyDiskAtSaveKeepsTheFile)
{
    loadLastParams(DataFolder(disk.path()), window);
    // The load has to write its file while the disk still takes writes; only then is the disk made
    // read-only.
    ASSERT_TRUE(disk.remountReadOnly());
    window.run = "42";
    const QString message = failureOf([&] { saveLastParams(DataFolder(disk.path()), window); });
    EXPECT_TRUE(message.startsWith(u"Cannot create file \"%1\". "_s.arg(file())))
        << message.toStdString();
    EXPECT_EQ(readBytes(file()), defaultFile);
}

TEST_F(LastParamsOnTmpfs, FullDiskAtSaveKeepsTheFile)
{
    loadLastParams(DataFolder(disk.path()), window);
    // Filling comes after the load so that there is an old file to lose. A save that emptied it
    // before writing would fail the check below.
    ASSERT_TRUE(disk.fillUp());
    window.run = "42";
    EXPECT_EQ(failureOf([&] { saveLastParams(DataFolder(disk.path()), window); }), "Stream write error");
    EXPECT_EQ(readBytes(file()), defaultFile);
    EXPECT_EQ(folderEntries(disk.path()), QStringList({"filler", "lastparams.ini"}));
}

TEST_F(LastParamsOnTmpfs, FullDiskAtLoadLeavesNoHalfFile)
{
    ASSERT_TRUE(disk.fillUp());
    // On the full disk the file can be created but its bytes do not fit, hence a write error
    // instead of "Cannot create file".
    EXPECT_EQ(failureOf([&] { loadLastParams(DataFolder(disk.path()), window); }), "Stream write error");
    EXPECT_EQ(window.applied, defaultsApplied);
    // The file that was begun must be gone again, or the next start would find a short file and
    // stop on it instead of applying the defaults.
    EXPECT_EQ(folderEntries(disk.path()), QStringList({"filler"}));
}

} // namespace

} // namespace dravo
