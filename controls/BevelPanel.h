#pragma once

#include "controls/Colour.h"

#include <QFrame>

namespace dravo {

// A panel with a raised outer bevel, a border and a lowered inner bevel, 2 pixels each.
class BevelPanel : public QFrame
{
public:
    BevelPanel(QWidget *parent, const QString &objectName, Colour background);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace dravo
