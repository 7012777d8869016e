/*
 * Paints two nested bevels over a background filled with the given colour.
 */
#include "controls/BevelPanel.h"

#include <QPainter>
#include <qdrawutil.h>

namespace dravo {

BevelPanel::BevelPanel(QWidget *parent, const QString &objectName, Colour background) : QFrame(parent)
{
    setObjectName(objectName);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, toQColor(background));
    setPalette(p);
}

void BevelPanel::paintEvent(QPaintEvent *)
{
    constexpr int bevel = 2;
    constexpr int border = 2;
    QPainter painter(this);
    qDrawShadePanel(&painter, rect(), palette(), false, bevel);
    // Starts 2 + 2 = 4 pixels in from each edge, which leaves a 2 pixel strip of background
    // between the bevels.
    qDrawShadePanel(&painter, rect().adjusted(bevel + border, bevel + border, -bevel - border, -bevel - border),
                    palette(), true, bevel);
}

} // namespace dravo
