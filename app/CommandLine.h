#pragma once

#include <QString>

// What the command line asks of the program: --help, --version and --server-schema are
// answered on the terminal before any window exists, so they work without a display;
// --board opens the board of every press alone, with no port and no main window. Nothing
// else on the command line changes what the program does (Qt's own options aside).
struct CommandLine
{
    bool answered = false;
    // What to print instead of starting, when answered.
    QString answer;
    bool board = false;
};

CommandLine readCommandLine(int argc, const char *const *argv, const QString &version);

// Prints on the terminal the program was started from (a Windows program has to find it).
void printOnTerminal(const QString &text);
