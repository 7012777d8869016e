#pragma once

#include "controls/Pictures.h"

#include <QByteArray>

namespace dravo {

// Shapes as an SVG document on a square of `units`: the scalable form of a picture the
// windows paint, attribute for attribute (square line ends, mitred corners).
QByteArray svgDocument(const QList<PictureShape> &shapes, int units);

} // namespace dravo
