#pragma once

class QTranslator;

// Qt's own texts (the file and print dialogs, message box buttons, the line edits' context
// menus) in Russian like the rest of the program: Debian's translations of Qt on Linux,
// built into the program on Windows, which has none of its own. False when none is found;
// Qt's dialogs then speak English and the program works all the same.
bool loadQtTranslations(QTranslator &translator);
