#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <chrono>

namespace dravo {

class CounterChannel;
class SpeedDisplay;

// While counting, how long the counter's line has said nothing at all, once that is long
// enough to matter: "нет данных 0:45" at the status line's right end, counting up. A
// counter switched off or a wrong port otherwise looks like a press standing still.
class LineSilence : public QObject
{
public:
    static constexpr std::chrono::seconds DefaultAfter{10};

    LineSilence(CounterChannel &channel, SpeedDisplay &display, std::chrono::milliseconds after = DefaultAfter);

    void start();
    void stop();
    // How long the line has said nothing, once that is shown; 0 otherwise.
    std::chrono::seconds silence() const;

private:
    void heard();
    void refresh();

    SpeedDisplay &m_display;
    std::chrono::milliseconds m_after;
    QElapsedTimer m_sinceHeard;
    QTimer m_tick;
    bool m_shown = false;
};

} // namespace dravo
