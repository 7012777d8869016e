#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QPixmap>
#include <QRectF>

class QPainter;

namespace dravo {

// One shape of a picture drawn in code: a rectangle (corners rounded when the radius is
// above zero) or a line. A colour left invalid is not drawn; strokes are centred on the
// outline, lines end square and corners are mitred, as in SVG with those attributes.
struct PictureShape
{
    enum class Kind { Rectangle, Line };

    Kind kind = Kind::Rectangle;
    QRectF rectangle;
    qreal cornerRadius = 0;
    QLineF line;
    QColor fill;
    QColor stroke;
    qreal strokeWidth = 0;
};

void paintShapes(QPainter &painter, const QList<PictureShape> &shapes);

// The program's icon, described once: the windows show it and the package's icon files
// are drawn from it. Its shapes lie on a square of this many units.
constexpr int programIconUnits = 32;
QList<PictureShape> programIconShapes();
QImage programIconImage(int size); // size × size, transparent outside the rounded square

// The program's own pictures, drawn at start-up so no image files need shipping.
QIcon programIcon();         // 32 × 32, the same on every window
QPixmap modeButtonGlyph();   // 20 × 17
QPixmap zeroButtonGlyph();   // 20 × 21
QPixmap exitButtonGlyph();   // 20 × 19
QImage aboutPicture();       // 640 × 480, 24 bits per pixel

} // namespace dravo
