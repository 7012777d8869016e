#pragma once

#include "storage/DataFolder.h"

#include <QString>

namespace dravo {

// What the program needs before its first window, checked while it can still say so
// itself: without them Qt ends the process with its own English abort, or the program runs
// with nowhere to keep its settings and journal. Each returns the message for the error
// output, empty when the condition holds.

// The display the windows are drawn on (Linux; elsewhere there always is one). The
// platform is the one asked for on the command line, else the environment's.
QString missingDisplay(const QString &platformAsked);

// The data folder, made when it is not there yet.
QString missingDataFolder(const DataFolder &folder);

} // namespace dravo
