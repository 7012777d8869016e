/*
 * Runs one fuzzer input through the code that loads and stores the program's data files, and
 * answers with an empty text or with what went wrong. Both checks put the bytes into a file in one
 * shared scratch folder, read it with the program's own functions, write the result and read it
 * again; the readings must agree. The text check counts an Exception as a failure, while the
 * settings check accepts one from the first load only. Every input reuses the same paths, so two
 * inputs must not run at once in one process.
 */
#include "fuzz/FuzzInputs.h"

#include "storage/DataFolder.h"
#include "storage/LastParams.h"
#include "storage/TextFile.h"
#include "textconv/Exception.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace dravo {

namespace {

// Inputs are written to one scratch folder, the fastest place the process has.
const QTemporaryDir &scratch()
{
    // Made at the first call and removed with its contents when the process exits normally; an
    // abort on a problem leaves it on the disk.
    static const QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/dravo-fuzz-XXXXXX"));
    return folder;
}

QString writeFile(const QString &path, QByteArrayView data)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data.data(), data.size()) != data.size())
        return QStringLiteral("the harness cannot write %1").arg(path);
    return {};
}

// Keeps the settings in plain fields, so that two loads can be compared without a window.
struct RecordedSettings : LastParamsTarget
{
    bool keep = false;
    QString run;
    int bundleSize = 0;
    bool com1 = false;
    bool com2 = false;
    int format = 0;

    bool keepLastRun() const override { return keep; }
    void setKeepLastRun(bool value) override { keep = value; }
    QString runText() const override { return run; }
    void setRunText(const QString &value) override { run = value; }
    int bundleSizeIndex() const override { return bundleSize; }
    void setBundleSizeIndex(int value) override { bundleSize = value; }
    bool com1Checked() const override { return com1; }
    void setCom1Checked(bool value) override { com1 = value; }
    bool com2Checked() const override { return com2; }
    void setCom2Checked(bool value) override { com2 = value; }
    int formatIndex() const override { return format; }
    void setFormatIndex(int value) override { format = value; }

    bool operator==(const RecordedSettings &other) const
    {
        // The run text counts only while keep is set: with keep false on both sides, "12" and "15"
        // compare as equal.
        return keep == other.keep && (!keep || run == other.run) && bundleSize == other.bundleSize
               && com1 == other.com1 && com2 == other.com2 && format == other.format;
    }
};

} // namespace

QString textFileInput(QByteArrayView data)
{
    const QString path = scratch().filePath(QStringLiteral("input.txt"));
    if (QString problem = writeFile(path, data); !problem.isEmpty())
        return problem;
    try {
        const QStringList lines = readLines(path);
        for (const QString &line : lines) {
            if (line.contains(u'\r') || line.contains(u'\n') || line.contains(QChar(0)))
                return QStringLiteral("a line read holds a line end or a zero: ") + line;
        }
        // The first write settles what the code page cannot hold; from then on a file
        // written and read back is the same.
        writeLines(path, lines);
        const QStringList settled = readLines(path);
        if (settled.size() != lines.size())
            return QStringLiteral("%1 lines written came back as %2").arg(lines.size()).arg(settled.size());
        writeLines(path, settled);
        if (readLines(path) != settled)
            return QStringLiteral("lines written twice changed");
    } catch (const Exception &e) {
        // The file was written a moment ago, so it exists and no Exception is expected here.
        return QStringLiteral("an existing file failed: ") + e.message();
    }
    return {};
}

QString lastParamsInput(QByteArrayView data)
{
    const DataFolder folder(scratch().path());
    if (QString problem = writeFile(folder.lastParamsFile(), data); !problem.isEmpty())
        return problem;
    RecordedSettings loaded;
    try {
        loadLastParams(folder, loaded);
    } catch (const Exception &) {
        return {}; // a damaged file is reported to the operator by design
    }
    try {
        saveLastParams(folder, loaded);
        // A fresh object rather than the loaded one: a setting the save left out then shows up as
        // a default, not as the old value.
        RecordedSettings reloaded;
        loadLastParams(folder, reloaded);
        if (!(reloaded == loaded))
            return QStringLiteral("the settings saved did not load back the same");
    } catch (const Exception &e) {
        return QStringLiteral("a file that loaded failed after saving: ") + e.message();
    }
    return {};
}

} // namespace dravo
