/*
 * Draws the program's icon, the button glyphs and the about picture in code. The icon and the
 * newspaper are lists of PictureShape values that paintShapes draws in order, so later shapes
 * cover earlier ones; the other pictures are painted directly. The newspaper fits any rectangle,
 * which lets the icon and the about picture share it.
 */
#include "controls/Pictures.h"

#include "controls/Colour.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace dravo {

namespace {

QPixmap transparentPixmap(int width, int height)
{
    QPixmap pixmap(width, height);
    // A new pixmap's contents are undefined until filled.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// The default stroke is an invalid colour, which paintShapes takes as no outline.
PictureShape rectangleShape(const QRectF &r, qreal cornerRadius, const QColor &fill, const QColor &stroke = {},
                            qreal strokeWidth = 0)
{
    PictureShape shape;
    shape.rectangle = r;
    shape.cornerRadius = cornerRadius;
    shape.fill = fill;
    shape.stroke = stroke;
    shape.strokeWidth = strokeWidth;
    return shape;
}

PictureShape lineShape(const QLineF &line, const QColor &stroke, qreal strokeWidth)
{
    PictureShape shape;
    shape.kind = PictureShape::Kind::Line;
    shape.line = line;
    shape.stroke = stroke;
    shape.strokeWidth = strokeWidth;
    return shape;
}

// A folded newspaper filling `r`: the program's sign.
QList<PictureShape> newspaperShapes(const QRectF &r)
{
    const QColor navy = toQColor(Colour::Navy);
    const qreal left = r.left() + r.width() / 6;
    const qreal right = r.right() - r.width() / 6;
    // Gives a horizontal line at a share of the height, inset by a sixth of the width on both
    // sides. For the icon's sheet, 20 by 24 at (6, 4), share 0.28 lies at y = 4 + 24 × 0.28 =
    // 10.72.
    const auto rule = [&](qreal share) {
        const qreal y = r.top() + r.height() * share;
        return QLineF(left, y, right, y);
    };
    QList<PictureShape> shapes{rectangleShape(r, 0, Qt::white, navy, r.width() / 16),
                               lineShape(rule(0.28), navy, r.height() / 12)};
    // The text lines fall at 0.48, 0.61, 0.74 and 0.87 of the height, below the thicker headline.
    for (int row = 0; row < 4; ++row)
        shapes.append(lineShape(rule(0.48 + 0.13 * row), toQColor(Colour::Blue), r.height() / 20));
    return shapes;
}

} // namespace

void paintShapes(QPainter &painter, const QList<PictureShape> &shapes)
{
    for (const PictureShape &shape : shapes) {
        // Pen and brush are set anew for each shape, so nothing carries over from the one before.
        if (shape.stroke.isValid())
            painter.setPen(QPen(shape.stroke, shape.strokeWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        else
            painter.setPen(Qt::NoPen);
        painter.setBrush(shape.fill.isValid() ? QBrush(shape.fill) : QBrush(Qt::NoBrush));
        if (shape.kind == PictureShape::Kind::Line)
            painter.drawLine(shape.line);
        else if (shape.cornerRadius > 0)
            painter.drawRoundedRect(shape.rectangle, shape.cornerRadius, shape.cornerRadius);
        else
            painter.drawRect(shape.rectangle);
    }
}

QList<PictureShape> programIconShapes()
{
    const QRectF square(0, 0, programIconUnits, programIconUnits);
    // The maroon square comes first in the list, as the ground under the newspaper.
    return QList<PictureShape>{rectangleShape(square, 5, toQColor(Colour::Maroon))} + newspaperShapes(QRectF(6, 4, 20, 24));
}

QImage programIconImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Scales the painter, not a finished bitmap, so the shapes are drawn afresh at whatever size
    // is asked for.
    p.scale(qreal(size) / programIconUnits, qreal(size) / programIconUnits);
    paintShapes(p, programIconShapes());
    return image;
}

QIcon programIcon()
{
    // QPixmap needs a running QGuiApplication; programIconImage, with only a QImage, does not.
    return QIcon(QPixmap::fromImage(programIconImage(32)));
}

QPixmap modeButtonGlyph()
{
    // A green lamp: the line is watched.
    QPixmap pixmap = transparentPixmap(20, 17);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(toQColor(Colour::Navy), 1));
    p.setBrush(toQColor(Colour::Lime));
    // Half-pixel edges let the 1 pixel outline fall on whole pixels at the sides instead of
    // blurring over two.
    p.drawEllipse(QRectF(3.5, 1.5, 13, 13));
    return pixmap;
}

QPixmap zeroButtonGlyph()
{
    // A zero in a circle of arrows: back to the start.
    QPixmap pixmap = transparentPixmap(20, 21);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(toQColor(Colour::Blue), 2));
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock: this
    // one starts at 60° and runs 300°, leaving a gap at the upper right. The arrowhead below sits
    // on its starting end.
    p.drawArc(QRectF(2, 3, 16, 16), 60 * 16, 300 * 16);
    p.setBrush(toQColor(Colour::Blue));
    p.drawPolygon(QPolygonF({QPointF(12, 0), QPointF(17, 4), QPointF(11, 7)}));
    p.setPen(QPen(toQColor(Colour::Navy), 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(7.5, 7, 5, 8));
    return pixmap;
}

QPixmap exitButtonGlyph()
{
    // An open door.
    QPixmap pixmap = transparentPixmap(20, 19);
    QPainter p(&pixmap);
    p.setPen(QPen(toQColor(Colour::Navy), 1));
    p.setBrush(toQColor(Colour::Maroon));
    p.drawRect(QRectF(4.5, 1.5, 10, 16));
    p.setBrush(toQColor(Colour::Yellow));
    // The open leaf covers the frame from x 4.5 to 10.5, so the maroon opening shows only to the
    // right of it.
    p.drawPolygon(QPolygonF({QPointF(4.5, 1.5), QPointF(10.5, 3.5), QPointF(10.5, 19), QPointF(4.5, 17.5)}));
    return pixmap;
}

QImage aboutPicture()
{
    QImage image(640, 480, QImage::Format_RGB888);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 480);
    sky.setColorAt(0, QColor(0x1c, 0x2e, 0x6e));
    sky.setColorAt(1, QColor(0x9a, 0xb4, 0xe8));
    // The gradient covers the whole image, whose pixels are undefined until painted.
    p.fillRect(image.rect(), sky);

    // A web of paper running over the press rollers.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x40, 0x40, 0x48));
    p.drawRect(QRectF(40, 300, 560, 150));
    p.setBrush(QColor(0x70, 0x70, 0x78));
    const QPointF rollers[] = {{130, 300}, {260, 250}, {390, 300}, {520, 250}};
    for (const QPointF &centre : rollers)
        p.drawEllipse(centre, 48, 48);
    // Each curve begins where the last ended, at (260, 200) and (460, 330), and the web spans the
    // full width from 0 to 640. It is drawn after the rollers so that it passes over them.
    QPainterPath web(QPointF(0, 330));
    web.cubicTo(QPointF(130, 230), QPointF(200, 330), QPointF(260, 200));
    web.cubicTo(QPointF(330, 330), QPointF(390, 240), QPointF(460, 330));
    web.cubicTo(QPointF(520, 200), QPointF(580, 330), QPointF(640, 270));
    p.setPen(QPen(QColor(0xf4, 0xf0, 0xe6), 14));
    p.setBrush(Qt::NoBrush);
    p.drawPath(web);

    // The stack of counted copies.
    for (int copy = 0; copy < 6; ++copy)
        paintShapes(p, newspaperShapes(QRectF(470 - copy * 6, 40 + copy * 10, 120, 150)));
    return image;
}

} // namespace dravo
