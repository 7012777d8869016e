#pragma once

#include <QString>

namespace dravo {

// What the command line asks of the program: --help, --version and --server-schema are
// answered on the terminal before any window exists, so they work without a display;
// --board opens the board of every press alone, with no port and no main window. Qt's own
// options (-platform, -style, ...) pass on to Qt; anything else is refused before
// anything starts, so a mistyped option never opens the counting window.
struct CommandLine
{
    bool answered = false;
    // What to print instead of starting, when answered.
    QString answer;
    bool board = false;
    // Why the command line is refused (for the error output), empty when it is not.
    QString refusal;
    // The platform asked for with Qt's -platform, empty when none was.
    QString platform;
};

CommandLine readCommandLine(int argc, const char *const *argv, const QString &version);

// Prints on the terminal the program was started from (a Windows program has to find it).
void printOnTerminal(const QString &text);
// The same on the error output.
void printErrorOnTerminal(const QString &text);

} // namespace dravo
