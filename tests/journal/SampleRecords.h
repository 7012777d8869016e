#pragma once

#include "journal/RunRecord.h"

#include <QDateTime>
#include <QUuid>

namespace dravo {

// A time with its offset from UTC, as a press in that zone records it.
inline QDateTime zonedTime(int month, int day, QTime time, int offsetMinutes)
{
    return QDateTime(QDate(2026, month, day), time, Qt::OffsetFromUTC, offsetMinutes * 60);
}

// A finished session with every field and all ten rows filled in, as a press sends it.
inline RunRecord finishedRecord(const QString &press, const QDateTime &startedAt)
{
    RunRecord r;
    r.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    r.press = press;
    r.startedAt = startedAt;
    r.endedAt = startedAt.addSecs(40 * 60);
    r.end = SessionEnd::Operator;
    r.portName = QStringLiteral("COM2");
    r.devicePath = QStringLiteral("/dev/ttyUSB1");
    r.runText = QStringLiteral("12000");
    r.bundleSize = QStringLiteral("50");
    r.format = QStringLiteral("60");
    r.countAtStart = QStringLiteral("150");
    r.countAtEnd = QStringLiteral("12480");
    r.linearMetres = QStringLiteral("7398,40");
    r.squareMetres = QStringLiteral("4439,04");
    r.remaining = QStringLiteral("0");
    for (int row = 0; row < 10; ++row)
        r.rows[row] = {QStringLiteral("Пункт %1").arg(row + 1), QString::number(1000 + row), row % 3 == 0};
    r.total = QStringLiteral("10045");
    r.difference = QStringLiteral("2285");
    r.deviceErrors = 3;
    r.countedCopies = 12330;
    r.countedLinearHundredths = 739840;
    r.countedSquareHundredths = 443904;
    fillNumbersFromTexts(r);
    return r;
}

// Rows that a list of the chosen names cannot give back: two without a name before the
// one named, and a name that holds the list's own separator.
inline std::array<DestinationRowRecord, 10> rowsOnlyTheirTableKeeps()
{
    std::array<DestinationRowRecord, 10> rows;
    rows[0] = {QString(), QStringLiteral("100"), true, 100};
    rows[1] = {QString(), QStringLiteral("250"), true, 250};
    rows[2] = {QStringLiteral("C"), QStringLiteral("50"), false, 50};
    rows[3] = {QStringLiteral("Киоск, вокзал"), QStringLiteral("30"), false, 30};
    return rows;
}

} // namespace dravo
