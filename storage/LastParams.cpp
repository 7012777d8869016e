#include "storage/LastParams.h"

#include "storage/DataFolder.h"
#include "storage/TextFile.h"
#include "textconv/Exception.h"
#include "textconv/FieldText.h"

#include <QFileInfo>
#include <QStringList>

namespace dravo {

namespace {

enum Line { KeepLastRun, RunText, BundleSize, Com1, Com2, Format, LineCount };

const QStringList defaultLines = {
    QStringLiteral("1"), QStringLiteral("10000"), QStringLiteral("1"),
    QStringLiteral("1"), QStringLiteral("0"),     QStringLiteral("1"),
};

const QString &lineAt(const QStringList &lines, int index)
{
    if (index >= lines.size())
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
    return lines.at(index);
}

// Each line is converted and applied before the next one is looked at, so a bad line
// leaves the settings before it in place.
void applyLines(const QStringList &lines, LastParamsTarget &window)
{
    using fieldtext::parseBoolean;
    using fieldtext::parseInteger;
    window.setKeepLastRun(parseBoolean(lineAt(lines, KeepLastRun)));
    if (window.keepLastRun())
        window.setRunText(lineAt(lines, RunText));
    window.setBundleSizeIndex(parseInteger(lineAt(lines, BundleSize)));
    window.setCom1Checked(parseBoolean(lineAt(lines, Com1)));
    window.setCom2Checked(parseBoolean(lineAt(lines, Com2)));
    window.setFormatIndex(parseInteger(lineAt(lines, Format)));
}

QString checkText(bool checked)
{
    return checked ? QStringLiteral("-1") : QStringLiteral("0");
}

QStringList currentLines(const LastParamsTarget &window)
{
    return {
        checkText(window.keepLastRun()),
        window.runText(),
        QString::number(window.bundleSizeIndex()),
        checkText(window.com1Checked()),
        checkText(window.com2Checked()),
        QString::number(window.formatIndex()),
    };
}

} // namespace

void loadLastParams(const DataFolder &dataFolder, LastParamsTarget &window)
{
    dataFolder.ensureExists();
    const QString path = dataFolder.lastParamsFile();
    // Anything at the path counts as the file: a folder there is reported as unreadable
    // rather than written over.
    if (QFileInfo::exists(path)) {
        applyLines(readLines(path), window);
        return;
    }
    applyLines(defaultLines, window);
    writeLines(path, defaultLines);
}

void saveLastParams(const DataFolder &dataFolder, const LastParamsTarget &window)
{
    const QString path = dataFolder.lastParamsFile();
    if (!QFileInfo::exists(path))
        return;
    // The six values replace the first lines whatever the file's length, so a short file
    // loads again next time; lines after the sixth are kept.
    const QStringList kept = readLines(path).mid(LineCount);
    writeLines(path, currentLines(window) + kept);
}

} // namespace dravo
