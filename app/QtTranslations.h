#pragma once

#include <QTranslator>

class QLocale;

namespace dravo {

// The program's language, chosen from the system's at start: English when the system's
// first language is English, Russian otherwise and whenever no translation exists. Its
// texts are built into the program. In use from construction to destruction.
class ProgramLanguage
{
public:
    explicit ProgramLanguage(const QLocale &system);
    ~ProgramLanguage();
    ProgramLanguage(const ProgramLanguage &) = delete;
    ProgramLanguage &operator=(const ProgramLanguage &) = delete;

private:
    QTranslator m_texts;
};

// Qt's own texts (the file and print dialogs, message box buttons, the line edits' context
// menus) in Russian like the rest of the program: Debian's translations of Qt on Linux,
// built into the program on Windows, which has none of its own. False when none is found
// or the program speaks English, Qt's own language; the program works all the same.
bool loadQtTranslations(QTranslator &translator);

} // namespace dravo
