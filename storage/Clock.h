#pragma once

#include <QDateTime>

#include <functional>

// The wall clock: local time for what the operator reads, and for what is recorded.
// Tests put a clock of their own in its place.
using Clock = std::function<QDateTime()>;

inline Clock systemClock()
{
    return [] { return QDateTime::currentDateTime(); };
}
