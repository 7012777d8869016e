/*
 * Serves the file tests with raw file access and with a disk that can be made full or read-only.
 * The constructor of ScratchTmpfs tries the mount and keeps either success or the system's reason,
 * so a test asks isMounted() before it uses the disk.
 */
#include "support/ScratchFiles.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // The ASSERT leaves this function only; the calling test carries on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    // An unreadable file yields a marker text naming the path, which then shows in the failed
    // comparison.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<cannot read ") + path.toUtf8() + '>';
    return file.readAll();
}

QStringList folderEntries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

#ifdef Q_OS_WIN
// Windows has no tmpfs to mount: the tests that need a full or read-only disk say so.
ScratchTmpfs::ScratchTmpfs(int) : m_failure(QStringLiteral("no tmpfs on Windows")) {}

ScratchTmpfs::~ScratchTmpfs() = default;

bool ScratchTmpfs::remountReadOnly()
{
    return false;
}

bool ScratchTmpfs::fillUp()
{
    return false;
}
#else
ScratchTmpfs::ScratchTmpfs(int sizeBytes)
{
    const QByteArray target = QFile::encodeName(m_folder.path());
    const QByteArray options = "size=" + QByteArray::number(sizeBytes);
    if (::mount("tmpfs", target.constData(), "tmpfs", 0, options.constData()) == 0)
        m_mounted = true;
    else
        m_failure = QString::fromLocal8Bit(std::strerror(errno));
}

ScratchTmpfs::~ScratchTmpfs()
{
    // Runs before m_folder is destroyed, so the folder is free of the mount when it is removed.
    // MNT_DETACH lets go even while a file there is open.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder.path()).constData(), MNT_DETACH);
}

bool ScratchTmpfs::remountReadOnly()
{
    const QByteArray target = QFile::encodeName(m_folder.path());
    // The system refuses this while a file on the disk is open for writing.
    return ::mount("tmpfs", target.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

bool ScratchTmpfs::fillUp()
{
    const QByteArray filler = QFile::encodeName(m_folder.path() + "/filler");
    const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const QByteArray chunk(4096, 'x');
    ssize_t written = 0;
    do {
        // A partly accepted chunk still counts as progress; the loop ends when a write brings
        // nothing.
        written = ::write(fd, chunk.constData(), chunk.size());
    } while (written > 0);
    // Read before close(), which may change errno.
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}
#endif
