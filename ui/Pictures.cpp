/*
 * Paints the icon, the button glyphs and the about picture with QPainter; a call builds a new
 * picture and returns it by value. The pixmaps start from transparentPixmap, so unpainted parts
 * let the background through, while the about picture is an opaque QImage. The icon and the about
 * picture share drawNewspaper. Later shapes cover earlier ones, so the order of drawing matters.
 */
#include "ui/Pictures.h"

#include "controls/Colour.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

QPixmap transparentPixmap(int width, int height)
{
    // A new QPixmap has undefined contents, so the fill must come before any drawing.
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A folded newspaper: the program's sign.
void drawNewspaper(QPainter &p, const QRectF &r)
{
    // Pens and margins scale with r: the outline is 20 / 16 = 1.25 wide in the icon and 120 / 16 =
    // 7.5 in the about picture. The painter's pen and brush are left changed for the caller.
    p.setPen(QPen(toQColor(Colour::Navy), r.width() / 16));
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.setPen(QPen(toQColor(Colour::Navy), r.height() / 12));
    const qreal margin = r.width() / 6;
    p.drawLine(QPointF(r.left() + margin, r.top() + r.height() * 0.28),
               QPointF(r.right() - margin, r.top() + r.height() * 0.28));
    p.setPen(QPen(toQColor(Colour::Blue), r.height() / 20));
    for (int line = 0; line < 4; ++line) {
        // The lines stand at 0.48, 0.61, 0.74 and 0.87 of the height; a fifth would fall on 1.00,
        // the bottom edge.
        const qreal y = r.top() + r.height() * (0.48 + 0.13 * line);
        p.drawLine(QPointF(r.left() + margin, y), QPointF(r.right() - margin, y));
    }
}

} // namespace

QIcon programIcon()
{
    QPixmap pixmap = transparentPixmap(32, 32);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(toQColor(Colour::Maroon));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(0, 0, 32, 32), 5, 5);
    drawNewspaper(p, QRectF(6, 4, 20, 24));
    return QIcon(pixmap);
}

QPixmap modeButtonGlyph()
{
    // A green lamp: the line is watched.
    QPixmap pixmap = transparentPixmap(20, 17);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(toQColor(Colour::Navy), 1));
    p.setBrush(toQColor(Colour::Lime));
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
    // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock: the arc starts
    // at 60° and sweeps 300°, leaving the upper right open. The arrowhead below covers its start,
    // near (14, 4).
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
    // The leaf hides the doorway from x 4.5 to 10.5; the maroon strip left on the right makes the
    // door look open.
    p.drawPolygon(QPolygonF({QPointF(4.5, 1.5), QPointF(10.5, 3.5), QPointF(10.5, 19), QPointF(4.5, 17.5)}));
    return pixmap;
}

QImage aboutPicture()
{
    // The new image's pixels are uninitialised; the gradient fill has to cover the whole
    // rectangle.
    QImage image(640, 480, QImage::Format_RGB888);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 480);
    sky.setColorAt(0, QColor(0x1c, 0x2e, 0x6e));
    sky.setColorAt(1, QColor(0x9a, 0xb4, 0xe8));
    p.fillRect(image.rect(), sky);

    // A web of paper running over the press rollers.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x40, 0x40, 0x48));
    p.drawRect(QRectF(40, 300, 560, 150));
    p.setBrush(QColor(0x70, 0x70, 0x78));
    const QPointF rollers[] = {{130, 300}, {260, 250}, {390, 300}, {520, 250}};
    for (const QPointF &centre : rollers)
        p.drawEllipse(centre, 48, 48);
    QPainterPath web(QPointF(0, 330));
    web.cubicTo(QPointF(130, 230), QPointF(200, 330), QPointF(260, 200));
    web.cubicTo(QPointF(330, 330), QPointF(390, 240), QPointF(460, 330));
    web.cubicTo(QPointF(520, 200), QPointF(580, 330), QPointF(640, 270));
    p.setPen(QPen(QColor(0xf4, 0xf0, 0xe6), 14));
    // Without this the path would also be filled with the rollers' brush.
    p.setBrush(Qt::NoBrush);
    p.drawPath(web);

    // The stack of counted copies.
    for (int copy = 0; copy < 6; ++copy)
        drawNewspaper(p, QRectF(470 - copy * 6, 40 + copy * 10, 120, 150));
    return image;
}
