#pragma once

#include "controls/Colour.h"

#include <QLabel>

namespace dravo {

// A caption at a fixed place that takes the size of its text.
QLabel *placeLabel(QWidget *parent, const QString &objectName, const QString &caption, int left, int top,
                   Colour colour = Colour::Navy);

} // namespace dravo
