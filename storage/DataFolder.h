#pragma once

#include <QString>

// Where the program keeps its data files: "kestrova" in the user's home folder
// (HOME, else the password database); C:\kestrova on Windows.
QString defaultDataFolder();

// Creates the folder when nothing is there yet, one level only. A failure shows up
// later, when a file inside it is read or written.
void ensureDataFolder(const QString &folder);

QString lastParamsPath(const QString &folder);
QString destinationsPath(const QString &folder);
