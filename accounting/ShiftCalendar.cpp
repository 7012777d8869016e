/*
 * Turns moments into shifts and shifts back into moments over one ascending list of start times,
 * which the constructor keeps from being empty so that the methods can index it unchecked.
 */
#include "accounting/ShiftCalendar.h"

#include "textconv/FigureText.h"

namespace dravo {

ShiftCalendar::ShiftCalendar(QList<QTime> starts) : m_starts(std::move(starts))
{
    if (m_starts.isEmpty())
        m_starts << QTime(0, 0);
}

ShiftCalendar::Shift ShiftCalendar::shiftOf(const QDateTime &moment) const
{
    const QTime time = moment.time();
    // Before the first start, the last shift of the day before is still running: with starts at
    // 08:00 and 20:00, 03:00 on the 5th gives the 4th, index 1.
    if (time < m_starts.first())
        return {moment.date().addDays(-1), int(m_starts.size()) - 1};
    int index = 0;
    while (index + 1 < m_starts.size() && m_starts[index + 1] <= time)
        ++index;
    return {moment.date(), index};
}

QDateTime ShiftCalendar::dayBegins(const QDate &day) const
{
    return QDateTime(day, m_starts.first());
}

QDateTime ShiftCalendar::begins(const Shift &shift) const
{
    return QDateTime(shift.day, m_starts[shift.index]);
}

QDateTime ShiftCalendar::ends(const Shift &shift) const
{
    return shift.index + 1 < m_starts.size() ? QDateTime(shift.day, m_starts[shift.index + 1])
                                             : dayBegins(shift.day.addDays(1));
}

QString ShiftCalendar::shiftName(int index) const
{
    const QTime end = m_starts[(index + 1) % m_starts.size()];
    return minuteText(m_starts[index]) + QChar(0x2013) + minuteText(end);
}

} // namespace dravo
