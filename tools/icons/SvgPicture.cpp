/*
 * Turns a list of shapes into SVG text, one element a line. The shapes keep their list order, and
 * as SVG paints in document order, later ones cover earlier ones.
 */
#include "tools/icons/SvgPicture.h"

namespace dravo {

namespace {

QString number(qreal value)
{
    // Always a decimal point, whatever the locale, and no trailing zeros: 2.50 becomes 2.5.
    return QString::number(value, 'g', 10);
}

QString fill(const PictureShape &shape)
{
    // "none" has to be written out, since SVG fills a shape black when the attribute is missing.
    return QStringLiteral(" fill=\"%1\"").arg(shape.fill.isValid() ? shape.fill.name() : QStringLiteral("none"));
}

QString stroke(const PictureShape &shape, const QString &ends)
{
    // SVG draws no outline by default, so leaving the attributes out is enough.
    if (!shape.stroke.isValid())
        return {};
    return QStringLiteral(" stroke=\"%1\" stroke-width=\"%2\" %3").arg(shape.stroke.name(), number(shape.strokeWidth), ends);
}

QString element(const PictureShape &shape)
{
    if (shape.kind == PictureShape::Kind::Line) {
        const QLineF &l = shape.line;
        return QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\"%5/>")
            .arg(number(l.x1()), number(l.y1()), number(l.x2()), number(l.y2()),
                 stroke(shape, QStringLiteral("stroke-linecap=\"square\"")));
    }
    // Every kind other than Line is written as a rectangle.
    const QRectF &r = shape.rectangle;
    const QString corners = shape.cornerRadius > 0 ? QStringLiteral(" rx=\"%1\"").arg(number(shape.cornerRadius)) : QString();
    return QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"%5%6/>")
        .arg(number(r.x()), number(r.y()), number(r.width()), number(r.height()), corners,
             fill(shape) + stroke(shape, QStringLiteral("stroke-linejoin=\"miter\"")));
}

} // namespace

QByteArray svgDocument(const QList<PictureShape> &shapes, int units)
{
    // The viewBox equals the nominal size, so shape coordinates go in unscaled.
    QString svg = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" viewBox=\"0 0 %1 %1\">\n")
                      .arg(units);
    for (const PictureShape &shape : shapes)
        svg += QStringLiteral("  ") + element(shape) + QLatin1Char('\n');
    svg += QStringLiteral("</svg>\n");
    return svg.toUtf8();
}

} // namespace dravo
