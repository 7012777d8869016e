/*
 * Builds fonts in one face, on Windows registering the built-in font files first.
 */
#include "controls/Fonts.h"

#ifdef Q_OS_WIN
#include <QDir>
#include <QFontDatabase>
#endif

namespace dravo {

namespace {

#ifdef Q_OS_WIN
void addBuiltInFonts()
{
    // The static's initialiser runs once, at the first call, so later fonts do not register the
    // files again.
    static const bool added = [] {
        const QDir fonts(QStringLiteral(":/fonts"));
        for (const QString &file : fonts.entryList(QDir::Files))
            QFontDatabase::addApplicationFont(fonts.filePath(file));
        return true;
    }();
    Q_UNUSED(added);
}
#endif

} // namespace

QFont windowFont(int pixelHeight, bool bold)
{
#ifdef Q_OS_WIN
    addBuiltInFonts();
#endif
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

} // namespace dravo
