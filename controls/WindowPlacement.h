#pragma once

#include <QGuiApplication>
#include <QObject>
#include <QScreen>
#include <QWidget>

namespace dravo {

inline void centreOnScreen(QWidget &window)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
}

// Moves a window, title bar and all, inside the free area of its screen, made smaller first
// where it is larger than that area and may be. A window that cannot shrink enough keeps
// its title bar and left edge on the screen.
void fitOnScreen(QWidget &window);

// Installed on the application: every window of the program is fitted on its screen as it
// is shown. One shown for the first time with no place of its own is centred over the
// window it belongs to first, where the platform would put it, so that a window larger than
// its owner does not open beyond the screen's edge.
class WindowsOnScreen : public QObject
{
    Q_OBJECT
public:
    explicit WindowsOnScreen(QObject *parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace dravo
