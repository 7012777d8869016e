/*
 * Turns a record's fields into values fit for binding and rebuilds a record from a query's current
 * row. The column list and the reader are tied only by position: a column added, dropped or moved
 * in one must change in the other.
 */
#include "journal/StoredRecord.h"

#include <QSqlQuery>

QString storedTime(const QDateTime &time)
{
    // A local QDateTime prints in ISO form without an offset; fixing the offset first gives, at
    // three hours ahead of UTC, "14:05:00.250+03:00" for the time part.
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

QVariant storedText(const QString &text)
{
    // Qt binds a null QString as SQL NULL, while an empty literal is not null.
    return QVariant(text.isNull() ? QStringLiteral("") : text);
}

QVariant storedInteger(const QString &fieldText)
{
    const auto value = integerOf(fieldText);
    // The test is for presence, not value, so a parsed 0 is kept as 0. The null still carries its
    // integer type.
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::LongLong));
}

QVariant storedReal(const QString &fieldText)
{
    const auto value = realOf(fieldText);
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::Double));
}

QString listedColumns(const QString &startedColumn, const QString &endedColumn)
{
    // Nineteen columns, read back as indexes 0 to 18; the given time columns are 2 and 3.
    return QStringLiteral("id, press, %1, %2, end_reason, port, device, run_text, bundle_size, format,"
                          " count_start_text, count_end_text, linear_text, square_text, remaining_text,"
                          " destinations, total_text, difference_text, device_errors")
        .arg(startedColumn, endedColumn);
}

RunRecord listedRecord(const QSqlQuery &query)
{
    RunRecord r;
    r.id = query.value(0).toString();
    r.press = query.value(1).toString();
    r.startedAt = QDateTime::fromString(query.value(2).toString(), Qt::ISODateWithMs);
    // NULL or unreadable text leaves an invalid time here.
    r.endedAt = QDateTime::fromString(query.value(3).toString(), Qt::ISODateWithMs);
    // A key that is not recognised reads as Interrupted.
    r.end = sessionEndFromKey(query.value(4).toString()).value_or(SessionEnd::Interrupted);
    r.portName = query.value(5).toString();
    r.devicePath = query.value(6).toString();
    r.runText = query.value(7).toString();
    r.bundleSize = query.value(8).toString();
    r.format = query.value(9).toString();
    r.countAtStart = query.value(10).toString();
    r.countAtEnd = query.value(11).toString();
    r.linearMetres = query.value(12).toString();
    r.squareMetres = query.value(13).toString();
    r.remaining = query.value(14).toString();
    // The rows' names are kept whole with each row; the list of them is enough here.
    const QStringList names = query.value(15).toString().split(QStringLiteral(", "), Qt::SkipEmptyParts);
    // Names fill rows from the first: "A, B" sets rows 0 and 1. Names beyond the last row are
    // dropped.
    for (int i = 0; i < names.size() && i < int(r.rows.size()); ++i)
        r.rows[i].name = names[i];
    r.total = query.value(16).toString();
    r.difference = query.value(17).toString();
    r.deviceErrors = query.value(18).toInt();
    return r;
}
