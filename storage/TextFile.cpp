#include "storage/TextFile.h"

#include "textconv/Exception.h"
#include "textconv/Windows1251.h"

#include <QFile>
#include <QSaveFile>

namespace dravo {

namespace {

// The system's text ends the message after its own full stop.
QString systemText(const QFileDevice &file)
{
    QString text = file.errorString();
    while (!text.isEmpty() && (text.back().isSpace() || text.back() == u'.'))
        text.chop(1);
    return text;
}

[[noreturn]] void throwCannotOpen(const QFileDevice &file, const QString &path)
{
    throw Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(path, systemText(file)));
}

[[noreturn]] void throwCannotCreate(const QFileDevice &file, const QString &path)
{
    throw Exception(QStringLiteral("Cannot create file \"%1\". %2").arg(path, systemText(file)));
}

QString decodeText(QByteArray bytes)
{
    const qsizetype end = bytes.indexOf('\0');
    if (end >= 0)
        bytes.truncate(end);
    return windows1251::decode(bytes);
}

QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(lineStart, i - lineStart));
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        lineStart = i + 1;
    }
    if (lineStart < text.size())
        lines.append(text.mid(lineStart));
    return lines;
}

QByteArray encodeLines(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += windows1251::encode(line);
        bytes += "\r\n";
    }
    return bytes;
}

} // namespace

QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throwCannotOpen(file, path);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throwCannotOpen(file, path);
    return splitLines(decodeText(bytes));
}

void writeLines(const QString &path, const QStringList &lines)
{
    const QByteArray bytes = encodeLines(lines);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throwCannotCreate(file, path);
    // The buffer is flushed here because commit() does not report a flush that fails
    // (a full disk) and would put an empty file in place of the old one.
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw Exception(QStringLiteral("Stream write error"));
    // A failing rename means the file could not be made; anything else is data that did not fit.
    if (!file.commit()) {
        if (file.error() == QFileDevice::RenameError)
            throwCannotCreate(file, path);
        throw Exception(QStringLiteral("Stream write error"));
    }
}

} // namespace dravo
