#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

namespace dravo {

// A Windows icon file holding the given images, each stored as PNG (as Windows reads them
// since Vista), in the order given. Images are square, 1 to 256 pixels a side.
QByteArray icoFile(const QList<QImage> &images);

} // namespace dravo
