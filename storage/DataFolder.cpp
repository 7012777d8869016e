#include "storage/DataFolder.h"

#include <QDir>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <pwd.h>
#include <unistd.h>
#endif

namespace {

QString filePath(const QString &folder, const char *fileName)
{
#ifdef Q_OS_WIN
    return folder + u'\\' + QLatin1StringView(fileName);
#else
    return folder + u'/' + QLatin1StringView(fileName);
#endif
}

#ifndef Q_OS_WIN
QString homeFolder()
{
    if (!qEnvironmentVariableIsEmpty("HOME"))
        return qEnvironmentVariable("HOME");
    const passwd *user = getpwuid(getuid());
    return user ? QString::fromLocal8Bit(user->pw_dir) : QString();
}
#endif

} // namespace

QString defaultDataFolder()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\kestrova");
#else
    return QDir(homeFolder()).filePath(QStringLiteral("kestrova"));
#endif
}

void ensureDataFolder(const QString &folder)
{
    if (!QFileInfo(folder).isDir())
        QDir().mkdir(folder);
}

QString lastParamsPath(const QString &folder)
{
    return filePath(folder, "lastparams.ini");
}

QString destinationsPath(const QString &folder)
{
    return filePath(folder, "arrow.ini");
}
