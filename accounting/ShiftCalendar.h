#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

namespace dravo {

// The press's working days: each divided into shifts that begin at the given local times.
// The last shift of a day runs past midnight to the next day's first start and belongs to
// the day it began on, so a day of the history runs from its first shift start to the
// next day's.
class ShiftCalendar
{
public:
    struct Shift
    {
        QDate day;
        int index = 0; // in the order of the day's starts

        bool operator==(const Shift &) const = default;
        bool operator<(const Shift &other) const
        {
            return day != other.day ? day < other.day : index < other.index;
        }
    };

    // Earliest first, as the settings keep them; none means one shift from midnight.
    explicit ShiftCalendar(QList<QTime> starts);

    // The shift a moment falls in, by the wall-clock time the moment carries.
    Shift shiftOf(const QDateTime &moment) const;
    // The shift under way at a moment: its day is the history's "today".
    QDate dayOf(const QDateTime &moment) const { return shiftOf(moment).day; }

    // When a day's first shift begins, in this machine's local time.
    QDateTime dayBegins(const QDate &day) const;

    // When a shift begins and when the next one does, in this machine's local time.
    QDateTime begins(const Shift &shift) const;
    QDateTime ends(const Shift &shift) const;

    // "08:00–20:00"
    QString shiftName(int index) const;

private:
    QList<QTime> m_starts;
};

} // namespace dravo
