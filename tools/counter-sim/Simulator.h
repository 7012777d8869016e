#pragma once

#include "CounterLine.h"
#include "SimOptions.h"

#include <QByteArray>

#include <chrono>

namespace dravo {

// Plays the counter: per copy one length message and one copies message, paced like the
// device's 9600 bit/s line at the chosen press speed, with the faults asked for.
class Simulator
{
public:
    explicit Simulator(const SimOptions &options);

    // The exit code: 0 after --count copies, a hangup without --reopen, or a stop signal.
    int run();

private:
    bool openLine();
    bool sendMessage(const QByteArray &text);
    bool sendLine(const QByteArray &text, bool split);
    bool sendPaced(QByteArrayView bytes);
    bool hangupDue() const;

    SimOptions m_options;
    CounterLine m_line;
    qint64 m_messagesSent = 0;
    std::chrono::steady_clock::time_point m_lineFreeAt;
};

} // namespace dravo
