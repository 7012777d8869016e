#pragma once

#include <chrono>

namespace dravo {

// SIGINT and SIGTERM only raise a flag; every wait of the simulator is short or
// interrupted by the signal, so it notices the flag and closes the line cleanly.
void installStopHandlers();
bool stopRequested();

// Sleeps until the deadline; false when a stop was requested meanwhile.
bool sleepUntil(std::chrono::steady_clock::time_point deadline);
bool sleepFor(std::chrono::steady_clock::duration duration);

} // namespace dravo
