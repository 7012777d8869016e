#pragma once

#include <QDateTime>

#include <functional>

namespace dravo {

// The wall clock: local time for what the operator reads, and for what is recorded.
// Tests put a clock of their own in its place.
using Clock = std::function<QDateTime()>;

inline Clock systemClock()
{
    return static_cast<QDateTime (*)()>(&QDateTime::currentDateTime);
}

// Milliseconds since the epoch on the clock given, for how long ago something was when
// it is asked per counter message: the system clock answers without looking up the
// time zone, which would cost more than the message itself.
inline qint64 msecsSinceEpoch(const Clock &clock)
{
    const auto *function = clock.target<QDateTime (*)()>();
    if (function && *function == static_cast<QDateTime (*)()>(&QDateTime::currentDateTime))
        return QDateTime::currentMSecsSinceEpoch();
    return clock().toMSecsSinceEpoch();
}

} // namespace dravo
