#pragma once

#include <QString>

namespace dravo {

// Where a part reports what goes wrong with the counter device, which keeps sending: a
// line the operator glances at, never a modal box. The line tells a present error from a
// past one.
class StatusSink
{
public:
    virtual ~StatusSink() = default;
    // An error of the device's data, now.
    virtual void showError(const QString &message) = 0;
    // The device is gone; it stays in view until the operator answers it with the mode button.
    virtual void showDeviceLost(const QString &message) = 0;
    // Good news the operator should see once (the device is back, counting goes on).
    virtual void showNotice(const QString &message) = 0;
    // A message was handled without error: errors long enough before it are past.
    virtual void noteGoodMessage() = 0;
    // A new counting session starts without anything of the last one.
    virtual void sessionStarted() = 0;
    // Back in Ready: a past error goes, a present one becomes past.
    virtual void readyEntered() = 0;
};

} // namespace dravo
