// The icon files the package installs, against the icon the windows show: each PNG, and
// the SVG's shapes read back as an SVG renderer reads them and painted, pixel for pixel.
#include "controls/Pictures.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QtEndian>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace dravo {

namespace {

// Each size needs an installed PNG in its own folder, such as 48x48/apps; a size without one fails
// the size check of the test that loops over them.
const int pngSizes[] = {16, 32, 48, 256};

QString themeFile(const QString &relative)
{
    return QStringLiteral(ICON_THEME_DIR "/") + relative;
}

QImage pngIcon(int size)
{
    // One arg() fills both places of %1, so 48 gives 48x48. A file that cannot be read gives a
    // null image, which fails the callers' comparisons. The common ARGB32 format lets images from
    // different sources compare pixel for pixel.
    return QImage(themeFile(QStringLiteral("%1x%1/apps/" ICON_NAME ".png").arg(size))).convertToFormat(QImage::Format_ARGB32);
}

QByteArray svgIcon()
{
    QFile file(themeFile(QStringLiteral("scalable/apps/" ICON_NAME ".svg")));
    // An empty result stands for a failed open, so callers assert that it is not empty before
    // painting.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

qreal number(const QXmlStreamAttributes &attributes, const char *name, qreal absent = 0)
{
    const QStringView text = attributes.value(QLatin1String(name));
    // `absent` is used only for a missing or empty attribute. Text that is no plain number, such
    // as "32px", reads as 0.
    return text.isEmpty() ? absent : text.toDouble();
}

QString text(const QXmlStreamAttributes &attributes, const char *name)
{
    return attributes.value(QLatin1String(name)).toString();
}

// SVG's stroke, with SVG's defaults: butt ends, mitred corners.
QPen svgPen(const QXmlStreamAttributes &attributes)
{
    const QString colour = text(attributes, "stroke");
    // An SVG shape without a stroke has no outline, while a painter's default pen would draw one,
    // so the absence needs an explicit NoPen.
    if (colour.isEmpty() || colour == QLatin1String("none"))
        return Qt::NoPen;
    const QString ends = text(attributes, "stroke-linecap");
    const QString corners = text(attributes, "stroke-linejoin");
    // QPen's own defaults are square ends and bevelled corners, so SVG's butt and mitre have to be
    // passed in.
    return QPen(QColor(colour), number(attributes, "stroke-width", 1), Qt::SolidLine,
                ends == QLatin1String("square") ? Qt::SquareCap : ends == QLatin1String("round") ? Qt::RoundCap : Qt::FlatCap,
                corners == QLatin1String("bevel") ? Qt::BevelJoin : corners == QLatin1String("round") ? Qt::RoundJoin : Qt::MiterJoin);
}

// SVG's fill: black unless said otherwise.
QBrush svgBrush(const QXmlStreamAttributes &attributes)
{
    const QString colour = text(attributes, "fill");
    if (colour == QLatin1String("none"))
        return Qt::NoBrush;
    return QColor(colour.isEmpty() ? QStringLiteral("black") : colour);
}

// Paints the rectangles and lines of an SVG document on a size × size image; any other
// element is a failure, since these are all the shapes the icon may hold.
QImage paintSvg(const QByteArray &svg, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("svg")) {
            // Scales the document's units to pixels: a box of "0 0 32 32" painted at 256 gives a
            // factor of 8. Only width and height are used, so the box has to begin at 0 0, with
            // single spaces between its numbers.
            const QStringList box = text(a, "viewBox").split(QLatin1Char(' '));
            EXPECT_EQ(box.size(), 4);
            if (box.size() == 4)
                p.scale(size / box[2].toDouble(), size / box[3].toDouble());
        } else if (xml.name() == QLatin1String("rect")) {
            p.setPen(svgPen(a));
            p.setBrush(svgBrush(a));
            const QRectF r(number(a, "x"), number(a, "y"), number(a, "width"), number(a, "height"));
            // In SVG a missing ry takes the value of rx, so one radius serves both directions.
            const qreal radius = number(a, "rx");
            if (radius > 0)
                p.drawRoundedRect(r, radius, radius);
            else
                p.drawRect(r);
        } else if (xml.name() == QLatin1String("line")) {
            p.setPen(svgPen(a));
            p.drawLine(QLineF(number(a, "x1"), number(a, "y1"), number(a, "x2"), number(a, "y2")));
        } else {
            ADD_FAILURE() << "an element this reader does not know: " << xml.name().toString().toStdString();
        }
    }
    // atEnd() also turns true at a parse error, so broken XML leaves the loop just as a finished
    // document does. Only this check tells the two apart.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage windowsIcon()
{
    return programIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TEST(IconFiles, TheWindowsIconIsAMaroonSquareWithANewspaper)
{
    const QImage icon = windowsIcon();
    ASSERT_EQ(icon.size(), QSize(32, 32));
    EXPECT_LT(qAlpha(icon.pixel(0, 0)), 128) << "the rounded corner leaves the corner see-through";
    // Exact colours are compared at points inside flat areas, where no antialiased edge mixes two
    // of them; the corner above only has to be more than half transparent.
    EXPECT_EQ(icon.pixelColor(2, 16), QColor(0x80, 0x00, 0x00));
    EXPECT_EQ(icon.pixelColor(16, 13), Qt::white) << "the paper between the title and the lines";
    EXPECT_EQ(icon.pixelColor(16, 26), Qt::white);
}

TEST(IconFiles, ThePngAtThirtyTwoPixelsIsTheWindowsIcon)
{
    EXPECT_EQ(pngIcon(32), windowsIcon());
}

TEST(IconFiles, TheSvgsShapesPaintTheWindowsIcon)
{
    const QByteArray svg = svgIcon();
    ASSERT_FALSE(svg.isEmpty());
    EXPECT_EQ(paintSvg(svg, 32), windowsIcon());
}

TEST(IconFiles, EveryPngIsTheSvgPaintedAtItsSize)
{
    const QByteArray svg = svgIcon();
    ASSERT_FALSE(svg.isEmpty());
    for (int size : pngSizes) {
        SCOPED_TRACE(size);
        const QImage png = pngIcon(size);
        ASSERT_EQ(png.size(), QSize(size, size));
        EXPECT_EQ(png, paintSvg(svg, size));
    }
}

// The icon file of the Windows program's resources, kept in the source tree: each image it
// holds is the icon drawn at that size, and the sizes are those Windows shows.
TEST(IconFiles, TheWindowsProgramsIconFileHoldsTheIconAtEverySizeWindowsShows)
{
    QFile file(QStringLiteral(WINDOWS_ICON_FILE));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << WINDOWS_ICON_FILE;
    const QByteArray ico = file.readAll();
    // ICO numbers are little-endian. The lambda checks no bounds, so the size of the file must be
    // asserted before each group of reads.
    const auto number = [&](qsizetype at, int bytes) {
        return bytes == 2 ? qFromLittleEndian<quint16>(ico.constData() + at) : qFromLittleEndian<quint32>(ico.constData() + at);
    };
    ASSERT_GE(ico.size(), 6);
    ASSERT_EQ(number(0, 2), 0u);
    ASSERT_EQ(number(2, 2), 1u) << "an icon, not a cursor";
    const int count = int(number(4, 2));
    QList<int> sizes;
    const QString redraw = QStringLiteral("redraw it: build/tools/dravo-icons --ico %1 %2").arg(QStringLiteral(WINDOWS_ICON_FILE),
                                                                                          QStringLiteral(WINDOWS_ICON_SIZES));
    for (int i = 0; i < count; ++i) {
        // Entries of 16 bytes follow a header of 6: the third begins at 6 + 32 = 38 and must end
        // by byte 54.
        const qsizetype entry = 6 + 16 * i;
        ASSERT_LE(entry + 16, ico.size());
        // The side is stored in one byte, which cannot hold 256, so the format writes 0 for it.
        const int side = quint8(ico[entry]) == 0 ? 256 : quint8(ico[entry]);
        // An entry keeps the length of its image at offset 8 and the position at 12, while mid()
        // takes the position first. Naming "PNG" refuses entries stored as bitmaps; those, like a
        // wrong position, give a null image that the size check catches.
        const QImage image = QImage::fromData(ico.mid(number(entry + 12, 4), number(entry + 8, 4)), "PNG");
        SCOPED_TRACE(side);
        ASSERT_EQ(image.size(), QSize(side, side));
        EXPECT_EQ(image.convertToFormat(QImage::Format_ARGB32), programIconImage(side).convertToFormat(QImage::Format_ARGB32))
            << redraw.toStdString();
        sizes << side;
    }
    QList<int> expected;
    for (const QString &size : QStringLiteral(WINDOWS_ICON_SIZES).split(u' '))
        expected << size.toInt();
    // The lists are compared in order, so the entries must stand in the same order as in
    // WINDOWS_ICON_SIZES.
    EXPECT_EQ(sizes, expected) << redraw.toStdString();
}

} // namespace dravo
