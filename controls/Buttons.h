#pragma once

#include <QPushButton>

namespace dravo {

// A push button at a fixed place with a navy caption; Enter presses it only where a window
// makes it the default.
QPushButton *placeButton(QWidget *parent, const QString &objectName, const QString &caption, const QRect &geometry);

} // namespace dravo
