#pragma once

#include <QString>

class QWidget;

namespace dravo {

// Asks where to save a file, offering the name given in the user's documents folder;
// empty when the user cancels.
QString chooseSaveFile(QWidget *parent, const QString &caption, const QString &fileName, const QString &filter);

// The text made fit for a file's name on any system: the characters a name may not hold
// become "_".
QString fileNameSafe(const QString &text);

} // namespace dravo
