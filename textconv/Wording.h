#pragma once

#include <QLocale>
#include <QString>

class QTranslator;

namespace dravo {

// The texts people read, in the program's language. They are written in Russian, which is
// also the language whenever no translation is in use. Every such text goes through
// wording(context, source); lupdate finds these calls as it finds QCoreApplication::translate
// (-tr-function-alias translate+=wording). A translation is looked up here and not through
// the application object, so that the command line is answered before there is one.

// From now on, texts and figures in the translation's language; null: Russian again. Set
// before any thread starts: the translation is only read afterwards.
void useTranslation(const QTranslator *translation, QLocale::Language language);
QString wording(const char *context, const char *source);
// The locale figures are written in: the translation's, Russian otherwise.
const QLocale &wordingLocale();

// While one lives on a thread, that thread's wording() and figures are Russian whatever
// the program's language: for the files other programs read, which must not change with it.
class RussianWording
{
public:
    RussianWording();
    ~RussianWording();
    RussianWording(const RussianWording &) = delete;
    RussianWording &operator=(const RussianWording &) = delete;
};

} // namespace dravo
