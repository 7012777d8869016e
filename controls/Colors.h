#pragma once

#include <QColor>
#include <QWidget>

// The standard colours by their names, with the values operators know from the original screens.
enum class TColor { clInfoBk, clLime, clBlue, clYellow, clRed, clNavy, clMaroon, clMenuBar, clBtnFace };

inline QColor toQColor(TColor color)
{
    switch (color) {
    case TColor::clInfoBk: return QColor(0xFF, 0xFF, 0xE1);
    case TColor::clLime: return QColor(0x00, 0xFF, 0x00);
    case TColor::clBlue: return QColor(0x00, 0x00, 0xFF);
    case TColor::clYellow: return QColor(0xFF, 0xFF, 0x00);
    case TColor::clRed: return QColor(0xFF, 0x00, 0x00);
    case TColor::clNavy: return QColor(0x00, 0x00, 0x80);
    case TColor::clMaroon: return QColor(0x80, 0x00, 0x00);
    case TColor::clMenuBar:
    case TColor::clBtnFace: return QColor(0xF0, 0xF0, 0xF0);
    }
    return {};
}

// A window's background and the colour of its captions.
inline void setWindowColours(QWidget &window, TColor background, TColor text)
{
    QPalette p = window.palette();
    p.setColor(QPalette::Window, toQColor(background));
    p.setColor(QPalette::WindowText, toQColor(text));
    window.setPalette(p);
}
