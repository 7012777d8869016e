/*
 * Formats counts, shares, durations, speeds and dates for display. Words come from wording() and
 * separators from wordingLocale(), both asked at each call, so a RussianWording alive on the
 * thread turns the whole figure Russian. The longer texts are put together from the shorter ones,
 * so a change to minutesText also shows in agoText and timeLeftText.
 */
#include "textconv/FigureText.h"

#include "textconv/Wording.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace dravo {

namespace {

// Pads to two digits but does not cut longer values; callers pass remainders.
QString twoDigits(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString groupedThousands(qint64 value)
{
    // Russian's separator is a no-break space; operators' figures have a plain one.
    const QLocale &locale = wordingLocale();
    const QString separator = locale.language() == QLocale::Russian ? QStringLiteral(" ") : locale.groupSeparator();
    QString digits = QString::number(value);
    const qsizetype firstDigit = value < 0 ? 1 : 0;
    // Works from the right, so an insertion does not shift the places still to come. Stopping at
    // the first digit keeps a separator from following the minus: -123456 gives "-123 456".
    for (qsizetype at = digits.size() - 3; at > firstDigit; at -= 3)
        digits.insert(at, separator);
    return digits;
}

QString hundredthsText(qint64 hundredths)
{
    // The sign is written separately because -5 / 100 is 0 and would lose it: -5 gives "-0,05".
    const qint64 size = std::llabs(hundredths);
    return (hundredths < 0 ? QStringLiteral("-") : QString()) + QString::number(size / 100) + wordingLocale().decimalPoint()
           + twoDigits(size % 100);
}

QString percentText(qint64 part, qint64 whole)
{
    if (whole <= 0)
        return {};
    // Tenths of a per cent, rounded half up, in integers: no figure drifts.
    const qint64 tenths = (part * 1000 * 2 + whole) / (whole * 2);
    return QString::number(tenths / 10) + wordingLocale().decimalPoint() + QString::number(tenths % 10);
}

// Hours run on past a day: 90000 seconds give "25:00:00".
QString secondsText(qint64 seconds)
{
    if (seconds < 0)
        return {};
    return QStringLiteral("%1:%2:%3").arg(seconds / 3600).arg(twoDigits(seconds / 60 % 60), twoDigits(seconds % 60));
}

QString elapsedText(std::chrono::seconds elapsed)
{
    const qint64 s = elapsed.count();
    if (s < 3600)
        return QStringLiteral("%1:%2").arg(s / 60).arg(twoDigits(s % 60));
    return secondsText(s);
}

QString minutesText(qint64 minutes)
{
    return minutes < 60 ? wording("FigureText", "%1 мин").arg(minutes)
                        : wording("FigureText", "%1 ч %2 мин").arg(minutes / 60).arg(twoDigits(minutes % 60));
}

// Minutes are cut, not rounded: 119 seconds still read as one minute.
QString agoText(qint64 seconds)
{
    return (seconds < 60 ? wording("FigureText", "%1 с").arg(seconds) : minutesText(seconds / 60)) + wording("FigureText", " назад");
}

QString silenceText(std::chrono::seconds silent)
{
    return wording("FigureText", "нет данных ") + elapsedText(silent);
}

QString copiesPerHourText(double copiesPerHour)
{
    // Written as a negation so that NaN is turned away as well.
    if (!(copiesPerHour >= 1))
        return {};
    const auto shownSpeed = qint64(std::llround(copiesPerHour / 100.0) * 100);
    // A speed of 30 rounds to 0 and is shown as 100, so a moving press does not read as standing.
    return groupedThousands(std::max<qint64>(shownSpeed, 100)) + wording("FigureText", " экз/ч");
}

QString timeLeftText(double copiesPerHour, qint64 remaining)
{
    if (!(copiesPerHour >= 1) || remaining <= 0)
        return {};
    // 10000 copies at 9500 an hour take 63,2 minutes, shown as 64.
    return minutesText(qint64(std::ceil(double(remaining) / copiesPerHour * 60.0)));
}

// The pattern is fixed, so a translation's locale does not reorder day and month.
QString dayText(const QDate &day)
{
    return wordingLocale().toString(day, QStringLiteral("dd.MM.yyyy"));
}

QString minuteText(const QTime &time)
{
    return wordingLocale().toString(time, QStringLiteral("HH:mm"));
}

QString secondText(const QTime &time)
{
    return wordingLocale().toString(time, QStringLiteral("HH:mm:ss"));
}

QString momentText(const QDateTime &moment)
{
    return wordingLocale().toString(moment, QStringLiteral("HH:mm dd.MM.yyyy"));
}

QString dayAndSecondText(const QDateTime &moment)
{
    return wordingLocale().toString(moment, QStringLiteral("dd.MM HH:mm:ss"));
}

} // namespace dravo
