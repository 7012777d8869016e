#pragma once

#include <QColor>
#include <QWidget>

namespace dravo {

// The standard Windows colours the layout names (clInfoBk, clLime, ...), with the values
// operators know from the original screens.
enum class Colour { InfoBackground, Lime, Blue, Yellow, Red, Navy, Maroon, MenuBar, ButtonFace };

inline QColor toQColor(Colour colour)
{
    switch (colour) {
    case Colour::InfoBackground: return QColor(0xFF, 0xFF, 0xE1);
    case Colour::Lime: return QColor(0x00, 0xFF, 0x00);
    case Colour::Blue: return QColor(0x00, 0x00, 0xFF);
    case Colour::Yellow: return QColor(0xFF, 0xFF, 0x00);
    case Colour::Red: return QColor(0xFF, 0x00, 0x00);
    case Colour::Navy: return QColor(0x00, 0x00, 0x80);
    case Colour::Maroon: return QColor(0x80, 0x00, 0x00);
    case Colour::MenuBar:
    case Colour::ButtonFace: return QColor(0xF0, 0xF0, 0xF0);
    }
    return {};
}

// A window's background and the colour of its captions.
inline void setWindowColours(QWidget &window, Colour background, Colour text)
{
    QPalette p = window.palette();
    p.setColor(QPalette::Window, toQColor(background));
    p.setColor(QPalette::WindowText, toQColor(text));
    window.setPalette(p);
}

} // namespace dravo
