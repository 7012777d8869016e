/*
 * Fills the background through the palette and paints both bevels itself, without calling QFrame's
 * painting.
 */
#include "controls/TPanel.h"

#include <QPainter>
#include <qdrawutil.h>

TPanel::TPanel(QWidget *parent, const QString &name, TColor background) : QFrame(parent)
{
    setObjectName(name);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, toQColor(background));
    setPalette(p);
}

void TPanel::paintEvent(QPaintEvent *)
{
    constexpr int bevel = 2;
    constexpr int border = 2;
    QPainter painter(this);
    qDrawShadePanel(&painter, rect(), palette(), false, bevel);
    // The inner bevel starts 4 pixels in on each side, so a 100 × 50 panel gets one of 92 × 42.
    qDrawShadePanel(&painter, rect().adjusted(bevel + border, bevel + border, -bevel - border, -bevel - border),
                    palette(), true, bevel);
}
