// Which shift and working day a moment belongs to, by the shift starts of the settings.
#include "accounting/ShiftCalendar.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace dravo {

namespace {

// Checks how a moment maps to a working day and a shift index, how a shift is named, and when a
// working day begins. The table test sets moments on and just before the boundaries of several
// lists of starts, with a new calendar for each row. The index is a place in that list, and the
// day can be one earlier than the date.
struct ShiftCase
{
    QList<QTime> starts;
    QTime at;        // on 14 January
    int dayOffset;   // the working day, from 14 January
    int shift;
};

QString startsText(const QList<QTime> &starts)
{
    QStringList texts;
    for (const QTime &start : starts)
        texts << start.toString(QStringLiteral("HH:mm"));
    return texts.join(u',');
}

} // namespace

TEST(ShiftCalendar, AMomentBelongsToTheLastShiftBegunAndTheSmallHoursToTheDayBefore)
{
    const QList<QTime> two = {QTime(8, 0), QTime(20, 0)};
    const QList<QTime> three = {QTime(6, 0), QTime(14, 0), QTime(22, 0)};
    // A start belongs to the shift it opens: 20:00 is already shift 1. 07:59:59 precedes the first
    // start, so it falls to the day before and the last index. With no starts at all, the whole
    // date is shift 0.
    const ShiftCase cases[] = {
        {two, QTime(8, 0), 0, 0},
        {two, QTime(19, 59, 59), 0, 0},
        {two, QTime(20, 0), 0, 1},
        {two, QTime(23, 59), 0, 1},
        {two, QTime(0, 0), -1, 1},
        {two, QTime(7, 59, 59), -1, 1},
        {three, QTime(5, 59), -1, 2},
        {three, QTime(6, 0), 0, 0},
        {three, QTime(13, 59), 0, 0},
        {three, QTime(14, 0), 0, 1},
        {three, QTime(22, 0), 0, 2},
        {{QTime(0, 0)}, QTime(0, 0), 0, 0},
        {{QTime(0, 0)}, QTime(23, 59), 0, 0},
        {{}, QTime(3, 0), 0, 0},
    };
    for (const ShiftCase &c : cases) {
        SCOPED_TRACE((startsText(c.starts) + QStringLiteral(" at ") + c.at.toString()).toStdString());
        const ShiftCalendar calendar(c.starts);
        const ShiftCalendar::Shift shift = calendar.shiftOf(QDateTime(QDate(2026, 1, 14), c.at));
        EXPECT_EQ(shift.day, QDate(2026, 1, 14).addDays(c.dayOffset));
        EXPECT_EQ(shift.index, c.shift);
    }
}

TEST(ShiftCalendar, TakesTheWallClockTheRecordCarries)
{
    // Recorded at 07:30 Moscow time: the night shift there, whatever this machine's zone.
    const QDateTime moscow(QDate(2026, 1, 14), QTime(7, 30), Qt::OffsetFromUTC, 3 * 3600);
    // On a machine at UTC+5 the same instant reads 09:30; converting it would give shift 0 of the
    // 14th.
    const ShiftCalendar calendar({QTime(8, 0), QTime(20, 0)});
    EXPECT_EQ(calendar.shiftOf(moscow), (ShiftCalendar::Shift{QDate(2026, 1, 13), 1}));
}

TEST(ShiftCalendar, NamesEachShiftFromItsStartToTheNext)
{
    const ShiftCalendar calendar({QTime(6, 0), QTime(14, 0), QTime(22, 0)});
    EXPECT_EQ(calendar.shiftName(0), "06:00–14:00");
    EXPECT_EQ(calendar.shiftName(1), "14:00–22:00");
    // The last shift has no later start, so its name wraps round to the first.
    EXPECT_EQ(calendar.shiftName(2), "22:00–06:00");
    EXPECT_EQ(calendar.dayBegins(QDate(2026, 1, 14)), QDateTime(QDate(2026, 1, 14), QTime(6, 0)));
}

} // namespace dravo
