#include "controls/Buttons.h"

QPushButton *placeButton(QWidget *parent, const QString &objectName, const QString &caption, const QRect &geometry)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    button->setGeometry(geometry);
    return button;
}
