// The program's start as its body runs it, timed from the moment the caller launched this
// process (CLOCK_REALTIME nanoseconds, the first argument) to the main window shown, with
// the resident memory at that point. Run with HOME pointing at an empty folder.

#include "app/Program.h"
#include "bench/BenchProgram.h"

#include <QApplication>
#include <QWindow>

#include <cstdio>
#include <time.h>

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <launch time, realtime nanoseconds>\n", argv[0]);
        return 2;
    }
    const long long launchedAt = std::atoll(argv[1]);
    QApplication application(argc, argv);
    Program program(installedSetup());
    program.Form1->show();
    while (!program.Form1->windowHandle() || !program.Form1->windowHandle()->isExposed())
        QCoreApplication::processEvents();
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const long long shownAt = now.tv_sec * 1'000'000'000LL + now.tv_nsec;
    std::printf("start_to_window_ms %.1f\nresident_kb %lld\n", (shownAt - launchedAt) / 1e6, residentKilobytes());
    return 0;
}
