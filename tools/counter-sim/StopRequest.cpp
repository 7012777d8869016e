#include "StopRequest.h"

#include <cerrno>
#include <csignal>
#include <ctime>

namespace dravo {

namespace {

volatile std::sig_atomic_t stopFlag = 0;

void requestStop(int) { stopFlag = 1; }

} // namespace

void installStopHandlers()
{
    struct sigaction action = {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a blocked sleep or poll returns at once with EINTR.
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool stopRequested() { return stopFlag != 0; }

bool sleepUntil(std::chrono::steady_clock::time_point deadline)
{
    // steady_clock is CLOCK_MONOTONIC, so its time point is an absolute monotonic time.
    const auto sinceEpoch = deadline.time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch);
    timespec until = {};
    until.tv_sec = seconds.count();
    until.tv_nsec = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch - seconds).count();
    while (!stopRequested()) {
        const int result = clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
        if (result != EINTR)
            break;
    }
    return !stopRequested();
}

bool sleepFor(std::chrono::steady_clock::duration duration)
{
    return sleepUntil(std::chrono::steady_clock::now() + duration);
}

} // namespace dravo
