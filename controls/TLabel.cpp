/*
 * Makes a label at the given point, sized to its caption once, at construction; recolouring
 * changes only the palette.
 */
#include "controls/TLabel.h"

TLabel::TLabel(QWidget *parent, const QString &name, const QString &caption, int left, int top)
    : QLabel(caption, parent)
{
    setObjectName(name);
    move(left, top);
    adjustSize();
}

void TLabel::SetFontColor(TColor color)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, toQColor(color));
    setPalette(p);
}
