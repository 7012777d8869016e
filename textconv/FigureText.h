#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QtGlobal>

#include <chrono>

namespace dravo {

// How the program writes its figures for people: copies, metres, shares, durations, speeds,
// dates and times. Written here once, so that a window, a paper, a file and the board say a
// figure the same way. Integer arithmetic throughout: no figure is rounded twice. In the
// program's language (textconv/Wording): the examples are Russian, English writes "12,400"
// and "12.5".

// "12 400": thousands apart with a space, as operators write them.
QString groupedThousands(qint64 value);

// "1234,56" from 123456 hundredths, as the counter's own metres read.
QString hundredthsText(qint64 hundredths);
// "12,5": a part of a whole in per cent to a tenth (the waste of the copies counted, the
// time the press ran of its shift); empty when the whole is none.
QString percentText(qint64 part, qint64 whole);

// "1:05:30" from seconds, hours always shown (a run, its stops); empty when negative.
QString secondsText(qint64 seconds);
// "0:45", "1:02:03": minutes and seconds, with hours once there are any.
QString elapsedText(std::chrono::seconds elapsed);
// "5 мин", "1 ч 05 мин": hours and minutes spelt out, since "0:01" was read as one second.
QString minutesText(qint64 minutes);
// "45 с назад", "3 мин назад", "1 ч 05 мин назад".
QString agoText(qint64 seconds);
// "нет данных 0:45": the counter's line silent that long.
QString silenceText(std::chrono::seconds silent);

// "42 000 экз/ч", the speed rounded to a hundred copies (100 at the least); empty below
// one copy an hour.
QString copiesPerHourText(double copiesPerHour);
// "1 ч 05 мин": the time the remaining copies take at that speed, to the minute above;
// empty when nothing is left or nothing moves.
QString timeLeftText(double copiesPerHour, qint64 remaining);

// "31.12.2026".
QString dayText(const QDate &day);
// "08:05".
QString minuteText(const QTime &time);
// "08:05:09".
QString secondText(const QTime &time);
// "08:05 31.12.2026".
QString momentText(const QDateTime &moment);
// "31.12 08:05:09": a moment within the days in view.
QString dayAndSecondText(const QDateTime &moment);

} // namespace dravo
