/*
 * Creates a coloured caption label at a given position.
 */
#include "controls/Labels.h"

namespace dravo {

QLabel *placeLabel(QWidget *parent, const QString &objectName, const QString &caption, int left, int top,
                   Colour colour)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(objectName);
    label->move(left, top);
    // Sizes the label for this caption only; a text set later does not resize it.
    label->adjustSize();
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, toQColor(colour));
    label->setPalette(p);
    return label;
}

} // namespace dravo
