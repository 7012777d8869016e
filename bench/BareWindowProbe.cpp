// The yardstick for the program's start: a bare Qt window holding one label, timed and
// measured the same way as the program.

#include "bench/StartClock.h"

#include <QApplication>
#include <QLabel>

using namespace dravo;

int main(int argc, char **argv)
{
    const long long launchedAt = launchTime(argc, argv);
    QApplication application(argc, argv);
    QLabel window(QStringLiteral("DRAVO"));
    window.show();
    reportWhenShown(window, launchedAt);
    return 0;
}
