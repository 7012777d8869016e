#pragma once

#include <QFont>

namespace dravo {

// The face the windows were laid out for does not exist here; DejaVu Sans has Cyrillic
// and is installed with the program (built into it on Windows, which has no DejaVu).
// Heights are character heights in pixels.
QFont windowFont(int pixelHeight, bool bold = false);

} // namespace dravo
