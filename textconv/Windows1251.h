#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace dravo {

// The Windows code page 1251 every data file of the program is written in. Held here as a
// table rather than asked of ICU: the Windows build has no ICU, and loading it only for
// this costs the program about a megabyte at every start.
namespace windows1251 {

// Every byte gives one character; 0x98, which the code page leaves free, gives U+0098.
QString decode(QByteArrayView bytes);

// A character the code page cannot hold is written as the substitute byte 0x1A, one per
// character (a surrogate pair is one character).
QByteArray encode(QStringView text);

} // namespace windows1251

} // namespace dravo
