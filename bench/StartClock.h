#pragma once

#include "bench/Resident.h"

#include <QCoreApplication>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <time.h>

namespace dravo {

// The launch time the caller passes as the first argument (CLOCK_REALTIME nanoseconds).
inline long long launchTime(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <launch time, realtime nanoseconds>\n", argv[0]);
        std::exit(2);
    }
    return std::atoll(argv[1]);
}

// Waits until the window is on the screen, then prints the time since launch and the
// resident memory at that point.
inline void reportWhenShown(const QWidget &window, long long launchedAt)
{
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents();
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const long long shownAt = now.tv_sec * 1'000'000'000LL + now.tv_nsec;
    std::printf("start_to_window_ms %.1f\nresident_kb %lld\n", (shownAt - launchedAt) / 1e6, residentKilobytes());
}

} // namespace dravo
