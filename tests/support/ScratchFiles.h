#pragma once

#include "support/QtPrinters.h"
#include "textconv/Exception.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>

// The system's own text for an error number, as file messages carry it. On Windows Qt
// gives Windows' text for the error Windows reports in its place.
inline QString systemText(int error)
{
#ifdef Q_OS_WIN
    const int windowsError = error == ENOENT ? 2 : error == ENOTDIR ? 3 : error; // file, path not found
    QString text = qt_error_string(windowsError);
    while (text.endsWith(u'.') || text.endsWith(u' '))
        text.chop(1);
    return text;
#else
    return QString::fromLocal8Bit(std::strerror(error));
#endif
}

// Runs the call and gives back the message it threw, empty when it threw nothing.
template<typename Call>
QString failureOf(Call call)
{
    try {
        call();
    } catch (const dravo::Exception &e) {
        return e.message();
    }
    return {};
}

// Byte-exact reading and writing of test files, outside the code under test.
void writeBytes(const QString &path, const QByteArray &bytes);
QByteArray readBytes(const QString &path);

// Names in a folder, hidden ones included, so a stray temporary file shows up.
QStringList folderEntries(const QString &folder);

// A small tmpfs mounted in a fresh temporary folder, unmounted when it goes away.
// Lets a test meet a full or read-only disk for real, even as root.
class ScratchTmpfs
{
public:
    explicit ScratchTmpfs(int sizeBytes);
    ~ScratchTmpfs();
    ScratchTmpfs(const ScratchTmpfs &) = delete;
    ScratchTmpfs &operator=(const ScratchTmpfs &) = delete;

    bool isMounted() const { return m_mounted; }
    QString failure() const { return m_failure; } // why mounting did not work
    QString path() const { return m_folder.path(); }

    bool remountReadOnly();
    // Writes a filler file until the disk refuses more; returns whether it got full.
    bool fillUp();

private:
    QTemporaryDir m_folder; // outlives the mount
    bool m_mounted = false;
    QString m_failure;
};

