#pragma once

#include <QString>

namespace dravo {

// The status line's right end while counting: the press speed with the time to the end of
// the run, or how long the counter's line has said nothing, which goes first. An empty
// text shows nothing.
class SpeedDisplay
{
public:
    virtual ~SpeedDisplay() = default;
    virtual void showSpeed(const QString &text) = 0;
    virtual void showSilence(const QString &text) = 0;
};

} // namespace dravo
