#include "app/QtTranslations.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool loadQtTranslations(QTranslator &translator)
{
    const QLocale russian(QLocale::Russian, QLocale::Russia);
#ifdef Q_OS_WIN
    return translator.load(russian, QStringLiteral("qtbase"), QStringLiteral("_"), QStringLiteral(":/translations"));
#else
    return translator.load(russian, QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath));
#endif
}
