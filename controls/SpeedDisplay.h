#pragma once

#include <QString>

// Where the press speed and the time to the end of the run are shown; an empty text
// shows nothing.
class SpeedDisplay
{
public:
    virtual ~SpeedDisplay() = default;
    virtual void showSpeed(const QString &text) = 0;
};
