/*
 * Packs images into the bytes of one Windows icon file. Every image is encoded as PNG first,
 * because the directory at the front states each one's size and offset before any picture data.
 * After the directory the PNGs follow in the same order, so the offsets hold.
 */
#include "tools/icons/IcoFile.h"

#include <QBuffer>
#include <QtEndian>

namespace dravo {

namespace {

void append16(QByteArray &bytes, quint16 value)
{
    // The icon format is little-endian, whatever the byte order of the machine.
    const quint16 le = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char *>(&le), sizeof le);
}

void append32(QByteArray &bytes, quint32 value)
{
    const quint32 le = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char *>(&le), sizeof le);
}

QByteArray pngOf(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

QByteArray icoFile(const QList<QImage> &images)
{
    constexpr int headerSize = 6;
    constexpr int entrySize = 16;
    QList<QByteArray> pngs;
    for (const QImage &image : images)
        pngs << pngOf(image);

    QByteArray file;
    append16(file, 0); // reserved
    append16(file, 1); // an icon, not a cursor
    append16(file, quint16(images.size()));
    // The first PNG starts right behind the directory: with three images at 6 + 3 * 16 = 54.
    quint32 offset = headerSize + entrySize * images.size();
    for (int i = 0; i < images.size(); ++i) {
        const int side = images[i].width();
        file.append(char(side >= 256 ? 0 : side)); // 0 stands for 256
        file.append(char(side >= 256 ? 0 : side));
        file.append(char(0)); // no palette
        file.append(char(0));
        append16(file, 1);  // colour planes
        append16(file, 32); // bits per pixel
        append32(file, quint32(pngs[i].size()));
        append32(file, offset);
        offset += pngs[i].size();
    }
    for (const QByteArray &png : pngs)
        file += png;
    return file;
}

} // namespace dravo
