#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

class QCoreApplication;

namespace dravo {

struct SimOptions
{
    // Empty: a new pseudo-terminal.
    QString devicePath;
    qint64 copiesPerHour = 30000;
    // One copy takes about 0.6 m of paper; the counter counts one unit per 387.359 mm.
    double unitsPerCopy = 600.0 / 387.359;
    qint64 startCount = 0;
    // None: until stopped.
    std::optional<qint64> copyCount;
    bool burst = false;
    int garbageEvery = 0;
    int splitEvery = 0;
    bool noTerminator = false;
    int hangupAfter = 0;
    // The counter starts again from zero after this many copies (0: never).
    qint64 restartAfter = 0;
    bool reopen = false;
    bool hold = false;
};

// Reads the command line; prints the help or a usage error and exits when asked or needed.
SimOptions parseSimOptions(const QCoreApplication &app);

} // namespace dravo
