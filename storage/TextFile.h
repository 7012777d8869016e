#pragma once

#include <QString>
#include <QStringList>

namespace dravo {

// The program's data files are plain Windows-1251 text with CR LF line ends.

// Reads the whole file. Lines end at CR LF, a lone CR or a lone LF; a byte 0x00 ends the text.
// Throws Exception "Cannot open file \"<path>\". <system text>" when the file cannot be read.
QStringList readLines(const QString &path);

// Replaces the whole file, CR LF after every line. The old file stays whole until the new one
// is complete. A character Windows-1251 cannot hold is written as the encoder's substitute
// byte 0x1A, one per character (a surrogate pair is one).
// Throws Exception "Cannot create file \"<path>\". <system text>" when the file cannot be made
// or put in place, and "Stream write error" when the data does not fit (a full disk).
void writeLines(const QString &path, const QStringList &lines);

} // namespace dravo
