#pragma once

#include <QMap>
#include <QString>

namespace dravo {

// The Windows build's mapping of port names to the system's devices: a small UTF-8 file,
// a line a port ("COM1=COM5"). A missing or unreadable file maps nothing.
QMap<QString, QString> readPortMapping(const QString &file);
// Written whole or not at all; false when it could not be written.
bool writePortMapping(const QString &file, const QMap<QString, QString> &mapping);

} // namespace dravo
