#include "bench/Resident.h"

#include <QFile>
#include <QList>

namespace dravo {

qint64 residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    // The kernel's files have no size, so they are read whole rather than line by line.
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

} // namespace dravo
