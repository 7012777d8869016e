#pragma once

#include "app/Program.h"

#include <QDir>

// The program's setup inside a temporary home: its own data folder, and both port names
// leading to devices that do not exist unless a link in the data folder says otherwise.
inline MainSetup isolatedSetup(const QString &home)
{
    MainSetup setup;
    setup.dataFolder = QDir(home).filePath(QStringLiteral("kestrova"));
    setup.ports.dataFolder = setup.dataFolder;
    setup.ports.com1 = QDir(home).filePath(QStringLiteral("no-ttyS0"));
    setup.ports.com2 = QDir(home).filePath(QStringLiteral("no-ttyS1"));
    return setup;
}
