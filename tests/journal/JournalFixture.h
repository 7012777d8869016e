#pragma once

#include "journal/RunRecord.h"

#include <QDateTime>
#include <QTemporaryDir>

namespace dravo {

// A finished session of the kind the window records: a run of 1000 to three destinations,
// started at the given local time (Moscow's offset, so the offset shows in what is kept).
inline RunRecord finishedRun(const QString &id, const QDateTime &startedAt)
{
    RunRecord r;
    r.id = id;
    r.press = QStringLiteral("Ротация 1");
    r.startedAt = startedAt;
    r.endedAt = startedAt.addSecs(50 * 60);
    r.end = SessionEnd::Operator;
    r.portName = QStringLiteral("COM1");
    r.devicePath = QStringLiteral("/dev/ttyUSB0");
    r.runText = QStringLiteral("1000");
    r.bundleSize = QStringLiteral("100");
    r.format = QStringLiteral("84");
    r.countAtStart = QStringLiteral("0");
    r.countAtEnd = QStringLiteral("1010");
    r.linearMetres = QStringLiteral("605,83");
    r.squareMetres = QStringLiteral("508,90");
    r.remaining = QStringLiteral("0");
    r.rows[0] = {QStringLiteral("ЦЕНТР"), QStringLiteral("300"), true};
    r.rows[1] = {QStringLiteral("СЕВЕР"), QStringLiteral("300"), true};
    r.rows[2] = {QStringLiteral("ЮГ"), QStringLiteral("300"), true};
    for (int row = 3; row < 10; ++row)
        r.rows[row] = {QString(), QStringLiteral("0"), false};
    r.total = QStringLiteral("900");
    r.difference = QStringLiteral("110");
    r.deviceErrors = 2;
    r.countedCopies = 1010;
    r.countedLinearHundredths = 60583;
    r.countedSquareHundredths = 50890;
    fillNumbersFromTexts(r);
    return r;
}

inline QDateTime moscowTime(int day, int hour, int minute)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute), Qt::OffsetFromUTC, 3 * 3600);
}

} // namespace dravo
