/*
 * Centres a window in the primary screen's available area; without a screen it stays put.
 */
#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

inline void centreOnScreen(QWidget &window)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
}
