#pragma once

#include <QString>

// Where a part reports what goes wrong with the counter device, which keeps sending: a
// line the operator glances at, never a modal box.
class StatusSink
{
public:
    virtual ~StatusSink() = default;
    virtual void showError(const QString &message) = 0;
    // A new counting session starts without the errors of the last one.
    virtual void clearError() = 0;
};
