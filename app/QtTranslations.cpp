/*
 * Chooses the program's language from the system's interface languages and loads Qt's own texts to
 * go with it.
 */
#include "app/QtTranslations.h"

#include "textconv/Wording.h"

#include <QLibraryInfo>
#include <QLocale>

namespace dravo {

ProgramLanguage::ProgramLanguage(const QLocale &system)
{
    // The language the system shows its own texts in, not the one of its figures.
    const QStringList languages = system.uiLanguages();
    const QLocale shown(languages.isEmpty() ? system.name() : languages.first());
    // The order matters: English is taken up only after its texts have loaded, so a failed load
    // leaves the language as it was.
    if (shown.language() == QLocale::English && m_texts.load(QStringLiteral(":/translations/dravo_en.qm")))
        useTranslation(&m_texts, QLocale::English);
}

ProgramLanguage::~ProgramLanguage()
{
    // Withdraws the pointer to m_texts while that member still exists; members are destroyed after
    // this body.
    useTranslation(nullptr, QLocale::Russian);
}

bool loadQtTranslations(QTranslator &translator)
{
    if (wordingLocale().language() == QLocale::English)
        return false;
    const QLocale russian(QLocale::Russian, QLocale::Russia);
#ifdef Q_OS_WIN
    return translator.load(russian, QStringLiteral("qtbase"), QStringLiteral("_"), QStringLiteral(":/translations"));
#else
    return translator.load(russian, QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath));
#endif
}

} // namespace dravo
