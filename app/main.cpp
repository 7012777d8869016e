#include "app/CommandLine.h"
#include "app/Program.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Before the application, which would need a display.
    const CommandLine asked = readCommandLine(argc, argv, QStringLiteral(DRAVO_VERSION));
    if (asked.answered) {
        printOnTerminal(asked.answer);
        return 0;
    }
    QApplication application(argc, argv);
    Program program(installedSetup());
    program.show();
    const int exitCode = application.exec();
    program.finish();
    return exitCode;
}
