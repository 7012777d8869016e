/*
 * Joins fixed file names to one folder path, the single piece of state here. The file accessors go
 * through fileNamed() and touch no disk, so paths can be asked for before the folder exists;
 * ensureExists() is the step that creates it.
 */
#include "storage/DataFolder.h"

#include <QDir>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <pwd.h>
#include <unistd.h>
#endif

namespace dravo {

namespace {

#ifndef Q_OS_WIN
QString homeFolder()
{
    // An empty HOME counts as unset, so the password database decides then too.
    if (!qEnvironmentVariableIsEmpty("HOME"))
        return qEnvironmentVariable("HOME");
    // The entry lies in storage that a later getpwuid() call may overwrite, so its folder is
    // copied out at once; a user without an entry gives a null string.
    const passwd *user = getpwuid(getuid());
    return user ? QString::fromLocal8Bit(user->pw_dir) : QString();
}
#endif

} // namespace

DataFolder::DataFolder(QString path) : m_path(std::move(path)) {}

DataFolder DataFolder::installed()
{
#ifdef Q_OS_WIN
    return DataFolder(QStringLiteral("C:\\kestrova"));
#else
    return DataFolder(QDir(homeFolder()).filePath(QStringLiteral("kestrova")));
#endif
}

void DataFolder::ensureExists() const
{
    // isDir() follows symbolic links, so a link that leads to a folder is left in place.
    if (!QFileInfo(m_path).isDir())
        QDir().mkdir(m_path);
}

QString DataFolder::fileNamed(const QString &name) const
{
#ifdef Q_OS_WIN
    return m_path + u'\\' + name;
#else
    return m_path + u'/' + name;
#endif
}

QString DataFolder::lastParamsFile() const
{
    return fileNamed(QStringLiteral("lastparams.ini"));
}

QString DataFolder::destinationsFile() const
{
    return fileNamed(QStringLiteral("arrow.ini"));
}

QString DataFolder::journalFile() const
{
    return fileNamed(QStringLiteral("journal.sqlite"));
}

QString DataFolder::journalSettingsFile() const
{
    return fileNamed(QStringLiteral("journal.ini"));
}

QString DataFolder::portLink(int portNumber) const
{
    return fileNamed(QStringLiteral("com%1").arg(portNumber));
}

QString DataFolder::programLockFile() const
{
    return fileNamed(QStringLiteral("dravo.lock"));
}

QString DataFolder::showRequestFile() const
{
    return fileNamed(QStringLiteral("dravo.show"));
}

QString DataFolder::programSettingsFile() const
{
    return fileNamed(QStringLiteral("dravo.ini"));
}

QString DataFolder::messagesFile() const
{
    return fileNamed(QStringLiteral("messages.json"));
}

QString DataFolder::portMappingFile() const
{
    return fileNamed(QStringLiteral("ports.ini"));
}

} // namespace dravo
