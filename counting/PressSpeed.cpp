/*
 * Derives the press speed from a queue of (time, count) points. noteCount() feeds the queue,
 * refresh() once a second takes the slope from the oldest point to the newest, and start() and
 * stop() empty it, so no session measures with another's points.
 */
#include "counting/PressSpeed.h"

#include "counting/SpeedDisplay.h"
#include "textconv/FigureText.h"
#include "textconv/Wording.h"

#include <cmath>

namespace dravo {

PressSpeed::PressSpeed(Figure count, Figure remaining, SpeedDisplay &display)
    : m_count(std::move(count)), m_remaining(std::move(remaining)), m_display(display)
{
    m_refresh.setInterval(std::chrono::seconds(1));
    connect(&m_refresh, &QTimer::timeout, this, [this] { refresh(); });
}

void PressSpeed::start()
{
    m_points.clear();
    m_clock.start();
    m_running = true;
    // Sets the first point, if the count is a number, so the next change of the count can already
    // yield a speed.
    noteCount();
    m_refresh.start();
}

void PressSpeed::stop()
{
    m_running = false;
    m_refresh.stop();
    m_points.clear();
    m_perHour = 0;
    m_display.showSpeed(QString());
}

void PressSpeed::noteCount()
{
    if (!m_running)
        return;
    const auto count = m_count();
    if (!count)
        return;
    // With points at 0, 1000 and 1400 ms, a count at 1700 replaces the last, as the one before it
    // is only 700 ms old; a count at 2100 is then appended.
    const qint64 now = m_clock.elapsed();
    // A point a second is enough for a minute's speed; a fast line would otherwise keep
    // every count of the minute.
    if (m_points.size() >= 2 && now - m_points[m_points.size() - 2].first < 1000)
        m_points.back() = {now, *count};
    else
        m_points.emplace_back(now, *count);
    // One point older than the minute stays, so the minute is measured whole.
    const qint64 windowStart = now - std::chrono::milliseconds(Window).count();
    while (m_points.size() > 2 && m_points[1].first <= windowStart)
        m_points.pop_front();
}

void PressSpeed::refresh()
{
    double copiesPerHour = 0;
    const qint64 now = m_clock.elapsed();
    if (m_points.size() >= 2 && now - m_points.back().first < std::chrono::milliseconds(StandingStill).count()) {
        const auto &[firstAt, firstCount] = m_points.front();
        const auto &[lastAt, lastCount] = m_points.back();
        // Guards the division against two points in the same millisecond. 200 copies in 60 000 ms
        // make 12 000 an hour.
        if (lastAt > firstAt)
            copiesPerHour = double(lastCount - firstCount) * 3'600'000.0 / double(lastAt - firstAt);
    }
    m_perHour = copiesPerHour >= 1 ? std::llround(copiesPerHour) : 0;
    m_display.showSpeed(speedText(copiesPerHour, m_remaining().value_or(0)));
}

QString PressSpeed::speedText(double copiesPerHour, qint64 remaining)
{
    // Written as a negation so that a speed that is not a number gives an empty text too.
    if (!(copiesPerHour >= 1) || remaining <= 0)
        return {};
    return wording("PressSpeed", "%1 · до конца %2").arg(copiesPerHourText(copiesPerHour), timeLeftText(copiesPerHour, remaining));
}

} // namespace dravo
