#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>

namespace dravo {

class SpeedDisplay;

// The press speed in copies an hour over the last minute, and the time the run still
// takes at that speed, while counting: "12 400 экз/ч · до конца 1 ч 05 мин". Nothing shows while
// the count stands still or once the run is reached. Per message it only notes the count;
// the text is made once a second.
class PressSpeed : public QObject
{
public:
    // A figure as it stands now; none while it is no number.
    using Figure = std::function<std::optional<qint64>()>;

    static constexpr std::chrono::seconds Window{60};
    static constexpr std::chrono::seconds StandingStill{10};

    PressSpeed(Figure count, Figure remaining, SpeedDisplay &display);

    void start();
    void stop();
    // The speed over the last minute, in whole copies an hour; 0 standing or not counting.
    qint64 copiesPerHour() const { return m_perHour; }
    // At every change of the count.
    void noteCount();
    // The text for the speed, with the copies still to go; empty when nothing shows.
    static QString speedText(double copiesPerHour, qint64 remaining);

private:
    void refresh();

    Figure m_count;
    Figure m_remaining;
    SpeedDisplay &m_display;
    QElapsedTimer m_clock;
    std::deque<std::pair<qint64, qint64>> m_points; // (milliseconds since start, count)
    qint64 m_perHour = 0;
    QTimer m_refresh;
    bool m_running = false;
};

} // namespace dravo
