/*
 * Adds up what a counter has counted from timed readings, leaving out those the press could not
 * have made. take() judges each reading with continues(), first against m_last and then against
 * m_waiting, while reach() sets the largest believable rise. A total depends on the order of the
 * calls, since each one may settle the reading that waited before it.
 */
#include "journal/CounterReadings.h"

#include <algorithm>
#include <limits>

namespace dravo {

CounterReadings::CounterReadings(std::optional<Speed> speed, std::optional<qint64> start, qint64 since)
    : m_speed(speed)
{
    if (start)
        m_last = Reading{*start, since};
}

double CounterReadings::reach(qint64 fromMs, qint64 toMs) const
{
    // With no speed any rise is within reach, and a confirmed drop to a lower number is taken as a
    // restart, never as a correction.
    if (!m_speed)
        return std::numeric_limits<double>::infinity();
    // A clock set back between two readings gives no time, not a negative one.
    const double hours = double(std::max<qint64>(toMs - fromMs, 0)) / 3'600'000.0;
    return m_speed->topPerHour * hours + double(m_speed->margin);
}

bool CounterReadings::continues(const Reading &from, const Reading &next) const
{
    return next.value >= from.value && double(next.value - from.value) <= reach(from.atMs, next.atMs);
}

CounterReadings::Verdict CounterReadings::take(qint64 value, qint64 atMs)
{
    const Reading reading{value, atMs};
    Verdict verdict;
    if (!m_last) {
        m_last = reading;
        return verdict;
    }
    if (continues(*m_last, reading)) {
        if (m_waiting)
            verdict.doubtful = std::exchange(m_waiting, std::nullopt)->value;
        m_total += reading.value - m_last->value;
        m_last = reading;
        return verdict;
    }
    if (m_waiting && continues(*m_waiting, reading)) {
        const Reading confirmed = *std::exchange(m_waiting, std::nullopt);
        if (confirmed.value >= m_last->value) {
            m_total += confirmed.value - m_last->value;
        } else if (double(confirmed.value) <= reach(m_last->atMs, confirmed.atMs)) {
            verdict.restarted = {m_last->value, confirmed.value};
            m_total += std::max<qint64>(confirmed.value, 0);
        } else {
            // With a reach of 150, a last reading of 5000, a confirmed 4000 and a total of 1200,
            // the total falls to 200; a next reading of 4010 then makes it 210.
            m_total = std::max<qint64>(m_total - (m_last->value - confirmed.value), 0);
        }
        m_total += reading.value - confirmed.value;
        m_last = reading;
        return verdict;
    }
    if (m_waiting)
        verdict.doubtful = m_waiting->value;
    m_waiting = reading;
    return verdict;
}

} // namespace dravo
