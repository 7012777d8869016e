#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

// The program's own pictures, drawn at start-up so no image files need shipping.
QIcon programIcon();         // 32 × 32, the same on every window
QPixmap modeButtonGlyph();   // 20 × 17
QPixmap zeroButtonGlyph();   // 20 × 21
QPixmap exitButtonGlyph();   // 20 × 19
QImage aboutPicture();       // 640 × 480, 24 bits per pixel
