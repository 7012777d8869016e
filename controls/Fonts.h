#pragma once

#include <QFont>

// The face the windows were laid out for does not exist here; DejaVu Sans has Cyrillic
// and is installed with the program. Heights are character heights in pixels.
inline QFont windowFont(int pixelHeight, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}
