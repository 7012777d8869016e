#pragma once

#include "journal/JournalSettings.h"
#include "journal/RunRecord.h"
#include "storage/Clock.h"

#include <cmath>

namespace dravo {

// Sessions as the journal holds them, made by hand with their counted figures, and the
// settings and "now" of the history that reads them.

// The history's "now": a Thursday morning in the day shift.
inline QDateTime historyNow()
{
    return QDateTime(QDate(2026, 1, 15), QTime(10, 0));
}

inline Clock historyClock()
{
    return [] { return historyNow(); };
}

inline QDateTime localTime(int day, int hour, int minute)
{
    return QDateTime(QDate(2026, 1, day), QTime(hour, minute));
}

inline JournalSettings historySettings()
{
    JournalSettings settings;
    settings.press = QStringLiteral("Ротация 2");
    settings.shiftStarts = {QTime(8, 0), QTime(20, 0)};
    return settings;
}

// The hundredths behind a metres text: "3873,59" gives 387359.
inline qint64 hundredthsOf(const QString &metres)
{
    return std::llround(realOf(metres).value_or(0) * 100);
}

// A finished run counted from zero: `counted` copies and the paper for them, to the
// destinations named.
inline RunRecord finishedRun(const QString &id, const QDateTime &startedAt, int minutes, const QString &run,
                             const QString &counted, const QString &linear, const QString &square,
                             const QStringList &destinations = {})
{
    RunRecord r;
    r.id = id;
    r.press = QStringLiteral("Ротация 2");
    r.startedAt = startedAt;
    r.endedAt = startedAt.addSecs(minutes * 60);
    r.end = SessionEnd::Operator;
    r.portName = QStringLiteral("COM1");
    r.devicePath = QStringLiteral("/dev/ttyS0");
    r.runText = run;
    r.bundleSize = QStringLiteral("100");
    r.format = QStringLiteral("84");
    r.countAtStart = QStringLiteral("0");
    r.countAtEnd = counted;
    r.linearMetres = linear;
    r.squareMetres = square;
    r.remaining = QStringLiteral("0");
    for (int row = 0; row < destinations.size(); ++row)
        r.rows[row] = {destinations[row], QStringLiteral("100"), true};
    r.total = QStringLiteral("0");
    r.difference = QStringLiteral("0");
    r.countedCopies = integerOf(counted).value_or(0);
    r.countedLinearHundredths = hundredthsOf(linear);
    r.countedSquareHundredths = hundredthsOf(square);
    fillNumbersFromTexts(r);
    return r;
}

// The next session of the same job: counting goes on from where `before` stopped, `copies`
// more in `minutes`, and ends as `end` says. Its metres are the counter's, from its start.
inline RunRecord continuedRun(const RunRecord &before, const QString &id, const QDateTime &startedAt, int minutes,
                              qint64 copies, SessionEnd end)
{
    RunRecord r = before;
    r.id = id;
    r.startedAt = startedAt;
    r.endedAt = startedAt.addSecs(minutes * 60);
    r.end = end;
    r.countAtStart = before.countAtEnd;
    const qint64 atEnd = integerOf(before.countAtEnd).value_or(0) + copies;
    r.countAtEnd = QString::number(atEnd);
    // 387,359 mm a copy on an 84 cm web, as the counter reckons it.
    r.linearMetres = QString::number(atEnd * 0.387359, 'f', 2).replace(u'.', u',');
    r.squareMetres = QString::number(atEnd * 0.387359 * 0.84, 'f', 2).replace(u'.', u',');
    r.countedCopies = copies;
    r.countedLinearHundredths = hundredthsOf(r.linearMetres) - hundredthsOf(before.linearMetres);
    r.countedSquareHundredths = hundredthsOf(r.squareMetres) - hundredthsOf(before.squareMetres);
    fillNumbersFromTexts(r);
    return r;
}

} // namespace dravo
