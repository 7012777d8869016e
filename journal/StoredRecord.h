#pragma once

#include "journal/RunRecord.h"

#include <QVariant>

class QSqlQuery;

// How a record is kept in either journal, the press's own and the shared one: the same
// values in the same order, so both write and read it alike.

// A local time as kept: ISO 8601 with milliseconds and its offset from UTC.
QString storedTime(const QDateTime &time);
// A text as kept: never NULL, so an empty field reads back as an empty text.
QVariant storedText(const QString &text);
// The number behind a field's text, NULL where the text is none.
QVariant storedInteger(const QString &fieldText);
QVariant storedReal(const QString &fieldText);

// The columns a listed record is read from, in order, with the names of the two time
// columns given: "<id>, press, <started>, <ended>, end_reason, ..., device_errors".
QString listedColumns(const QString &startedColumn, const QString &endedColumn);
// A record read from those columns; its rows hold only the chosen names.
RunRecord listedRecord(const QSqlQuery &query);
