/*
 * Keeps top-level windows inside the free area of their screen. The event filter acts on Show
 * events: a window with an owner and no place yet is centred over it, then fitOnScreen takes over.
 * That shrinks first and moves second, because the position depends on the final size.
 */
#include "controls/WindowPlacement.h"

#include <QEvent>

namespace dravo {

namespace {

const QScreen *screenOf(const QWidget &window)
{
    if (const QScreen *under = QGuiApplication::screenAt(window.frameGeometry().center()))
        return under;
    return window.screen();
}

// Kept inside [low, high] for its start, or at low when it is longer than the room.
int within(int start, int length, int low, int high)
{
    // high is inclusive, as QRect::right() is, hence the + 1: in 0 to 1919 a length of 800 can
    // start at 1120 at most.
    return std::max(low, std::min(start, high + 1 - length));
}

bool placedByQt(const QWidget &window)
{
    const Qt::WindowType type = window.windowType();
    return type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen || type == Qt::Desktop;
}

} // namespace

void fitOnScreen(QWidget &window)
{
    const QScreen *screen = screenOf(window);
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    const QMargins edges(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                         frame.bottom() - inner.bottom());
    const QSize room = area.size().shrunkBy(edges);
    // The minimum size is applied last and so wins over the room: the window may stay larger than
    // the screen.
    const QSize size = window.size().boundedTo(room).expandedTo(window.minimumSize());
    if (size != window.size())
        window.resize(size);
    const QSize outer = size.grownBy(edges);
    const QPoint place(within(frame.left(), outer.width(), area.left(), area.right()),
                       within(frame.top(), outer.height(), area.top(), area.bottom()));
    if (place != frame.topLeft())
        window.move(place);
}

bool WindowsOnScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto &window = static_cast<QWidget &>(*watched);
        if (window.isWindow() && !placedByQt(window)) {
            // move() sets WA_Moved, so a window shown again keeps its place instead of being
            // centred anew.
            if (!window.testAttribute(Qt::WA_Moved) && window.parentWidget())
                window.move(window.parentWidget()->window()->frameGeometry().center() - window.rect().center());
            fitOnScreen(window);
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace dravo
