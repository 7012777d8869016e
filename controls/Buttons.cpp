#include "controls/Buttons.h"

#include "controls/Colour.h"
#include "controls/DisabledLook.h"

namespace dravo {

QPushButton *placeButton(QWidget *parent, const QString &objectName, const QString &caption, const QRect &geometry)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    button->setGeometry(geometry);
    // Captions in the window font's colour, as every other text of the windows.
    QPalette p = button->palette();
    p.setColor(QPalette::ButtonText, toQColor(Colour::Navy));
    button->setPalette(p);
    followDisabledLook(*button);
    return button;
}

} // namespace dravo
