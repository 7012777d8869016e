/*
 * Keeps a map of port names to devices as text lines, upper-casing the names on reading and
 * writing keys and values as they are given.
 */
#include "port/PortMapping.h"

#include <QFile>
#include <QSaveFile>

namespace dravo {

QMap<QString, QString> readPortMapping(const QString &file)
{
    QMap<QString, QString> mapping;
    QFile in(file);
    if (file.isEmpty() || !in.open(QIODevice::ReadOnly))
        return mapping;
    const QStringList lines = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const qsizetype equals = line.indexOf(u'=');
        // No "=" gives -1 and a leading one gives 0; neither line names a port.
        if (equals <= 0)
            continue;
        const QString port = line.left(equals).trimmed().toUpper();
        // Trimming also drops the "\r" that writing adds: "com1 = COM5\r" gives COM1 and COM5.
        const QString device = line.mid(equals + 1).trimmed();
        if (!device.isEmpty())
            mapping.insert(port, device);
    }
    return mapping;
}

bool writePortMapping(const QString &file, const QMap<QString, QString> &mapping)
{
    QByteArray bytes;
    for (auto it = mapping.cbegin(); it != mapping.cend(); ++it)
        bytes += (it.key() + u'=' + it.value() + QStringLiteral("\r\n")).toUtf8();
    // Without a successful commit the earlier file stays.
    QSaveFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

} // namespace dravo
