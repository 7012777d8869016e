/*
 * Chooses at each call between the translation in use and the Russian source text; texts and
 * locale follow the same test, so they switch together.
 */
#include "textconv/Wording.h"

#include <QTranslator>

namespace dravo {

namespace {

// Not owned: it must outlive its use here.
const QTranslator *translationInUse = nullptr;
QLocale translationLocale;
// A count rather than a flag, so that nested RussianWording scopes end only with the outermost.
thread_local int russianScopes = 0;

const QLocale &russian()
{
    static const QLocale locale(QLocale::Russian, QLocale::Russia);
    return locale;
}

bool translated()
{
    return translationInUse && russianScopes == 0;
}

} // namespace

void useTranslation(const QTranslator *translation, QLocale::Language language)
{
    translationInUse = translation;
    translationLocale = translation ? QLocale(language) : russian();
}

QString wording(const char *context, const char *source)
{
    if (translated()) {
        // Empty when the translation has no such text: the Russian one is shown then.
        if (QString text = translationInUse->translate(context, source); !text.isEmpty())
            return text;
    }
    return QString::fromUtf8(source);
}

const QLocale &wordingLocale()
{
    return translated() ? translationLocale : russian();
}

RussianWording::RussianWording()
{
    ++russianScopes;
}

RussianWording::~RussianWording()
{
    --russianScopes;
}

} // namespace dravo
