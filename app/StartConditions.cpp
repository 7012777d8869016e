/*
 * Checks the display and the data folder before the first window, and words what is missing for
 * the caller to print. Nothing here ends the program: an empty string lets the caller go on. The
 * display check only looks at environment variables and the Wayland socket, without connecting,
 * while the folder check first tries to make the folder.
 */
#include "app/StartConditions.h"
#include "textconv/Wording.h"

#include <QDir>
#include <QFileInfo>

namespace dravo {

namespace {

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
bool variableSet(const char *name)
{
    // A variable set to an empty text counts as not set.
    return !qEnvironmentVariableIsEmpty(name);
}

// A Wayland client without WAYLAND_DISPLAY connects to the compositor's usual socket.
bool waylandThere()
{
    return variableSet("WAYLAND_DISPLAY")
           || (variableSet("XDG_RUNTIME_DIR")
               && QFileInfo::exists(QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).filePath(QStringLiteral("wayland-0"))));
}

// Qt tries the platforms of a list separated by ";" in turn; one that can start is enough.
// Platforms other than X11 and Wayland (offscreen, eglfs, vnc, ...) need nothing to check.
bool somePlatformCanStart(const QString &platforms)
{
    // With "wayland;xcb" and only DISPLAY set, the first entry fails, the loop goes on, and xcb
    // returns true. A list without entries gives false.
    for (const QString &entry : platforms.split(u';', Qt::SkipEmptyParts)) {
        // What follows the first colon is the platform's parameters, not part of its name.
        const QString name = entry.section(u':', 0, 0).trimmed();
        if (name == QLatin1String("xcb")) {
            if (variableSet("DISPLAY"))
                return true;
        } else if (name.startsWith(QLatin1String("wayland"))) {
            if (waylandThere())
                return true;
        } else {
            return true;
        }
    }
    return false;
}
#endif

} // namespace

QString missingDisplay(const QString &platformAsked)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // The command line goes before the environment. When neither names a platform, asked stays
    // empty, which selects both the default list and the wording of the reason below.
    const QString asked = platformAsked.isEmpty() ? qEnvironmentVariable("QT_QPA_PLATFORM") : platformAsked;
    if (somePlatformCanStart(asked.isEmpty() ? QStringLiteral("wayland;xcb") : asked))
        return {};
    const QString why = asked.isEmpty() ? wording("StartConditions", "не заданы ни DISPLAY, ни WAYLAND_DISPLAY")
                                        : wording("StartConditions", "платформа «%1», а для нее не задан DISPLAY или WAYLAND_DISPLAY").arg(asked);
    return wording("StartConditions", "dravo: нет экрана для окон программы (%1).\n"
                          "Запустите программу в графическом сеансе; без экрана работают только --help, --version и --server-schema.\n")
        .arg(why);
#else
    Q_UNUSED(platformAsked);
    return {};
#endif
}

QString missingDataFolder(const DataFolder &folder)
{
    folder.ensureExists();
    // The folder itself decides, whether it was there before or has just been made. A plain file
    // under that name fails here.
    if (QFileInfo(folder.path()).isDir())
        return {};
    const QFileInfo parent(QFileInfo(folder.path()).absolutePath());
    // A missing parent is tested first, because isWritable() is false for it too and would give
    // the wrong reason.
    const QString why = !parent.isDir()      ? wording("StartConditions", "нет папки %1").arg(QDir::toNativeSeparators(parent.filePath()))
                        : !parent.isWritable() ? wording("StartConditions", "нет права писать в %1").arg(QDir::toNativeSeparators(parent.filePath()))
                                               : wording("StartConditions", "на ее месте что-то другое");
#ifdef Q_OS_WIN
    const QString hint;
#else
    const QString hint = wording("StartConditions", "; проверьте переменную HOME");
#endif
    // All three texts go in with one call, so a percent sign in a folder's name is not taken for a
    // placeholder.
    return wording("StartConditions", "dravo: нет папки данных %1, и создать ее нельзя: %2.\n"
                          "Без нее программе негде хранить настройки и журнал тиражей%3.\n")
        .arg(QDir::toNativeSeparators(folder.path()), why, hint);
}

} // namespace dravo
