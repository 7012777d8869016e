#pragma once

#include "counting/CounterDecoder.h"

#include <QList>

#include <chrono>

namespace dravo {

// One read of the counter's line as it crosses to the window: framed and decoded on the
// line's own thread, so how long the window takes to get to it changes nothing in it.
struct LineRead
{
    // When its bytes arrived (for a message the quiet line released, when it was released).
    std::chrono::steady_clock::time_point arrivedAt;
    // Lines that grew overlong in it: told before its readings.
    int overflows = 0;
    // Its messages, decoded, in the order they came.
    QList<CounterReading> readings;
};

} // namespace dravo
