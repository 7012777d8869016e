// The program's start as its body runs it, from the moment the caller launched this process
// to the main window shown, with the resident memory at that point. Run with HOME pointing
// at an empty folder.

#include "app/Program.h"
#include "bench/StartClock.h"

#include <QApplication>

using namespace dravo;

int main(int argc, char **argv)
{
    const long long launchedAt = launchTime(argc, argv);
    QApplication application(argc, argv);
    Program program(installedSetup());
    program.show();
    reportWhenShown(program.mainWindow(), launchedAt);
    return 0;
}
