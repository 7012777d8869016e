/*
 * Defines the history's columns in one place: their order, captions, cell texts and alignment.
 * Callers take a column list from runColumns and pass its entries to the other functions, so a
 * column is known by its enum value and not by its position. runTable combines captions and cells
 * into plain text rows. A value that can't be worked out becomes an empty cell.
 */
#include "ui/RunColumns.h"

#include "textconv/FieldText.h"

namespace {

// "1:05:30"; empty when the end is not after the start (a clock set back).
QString durationText(const QDateTime &start, const QDateTime &end)
{
    // secsTo gives 0 for an invalid time, which would read as "0:00:00"; hence the validity checks
    // below. Equal valid times do give "0:00:00".
    const qint64 seconds = start.secsTo(end);
    if (!start.isValid() || !end.isValid() || seconds < 0)
        return {};
    // Hours are not wrapped at a day. 3930 seconds give 3930 / 3600 = 1, 65 % 60 = 5 and 3930 % 60
    // = 30, so "1:05:30"; 90000 seconds give "25:00:00".
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Counted less the ordered run: negative when copies are missing.
QString differenceText(const RunRecord &run)
{
    // Both figures are kept as text. If either yields no number the cell stays empty, since a
    // missing figure taken as 0 would show a false difference. Counted 4950 of 5000 ordered gives
    // -50.
    const auto counted = integerOf(run.countAtEnd);
    const auto ordered = integerOf(run.runText);
    if (!counted || !ordered)
        return {};
    return fieldtext::integerText(*counted - *ordered);
}

} // namespace

QList<RunColumn> runColumns(bool withPress)
{
    QList<RunColumn> columns = {RunColumn::Date,         RunColumn::Start,        RunColumn::Duration,
                                RunColumn::Run,          RunColumn::Counted,      RunColumn::Difference,
                                RunColumn::LinearMetres, RunColumn::SquareMetres, RunColumn::Format,
                                RunColumn::Destinations};
    // The press goes in front and moves the rest by one: the date is column 0 without it and
    // column 1 with it.
    if (withPress)
        columns.prepend(RunColumn::Press);
    return columns;
}

QString columnCaption(RunColumn column)
{
    switch (column) {
    case RunColumn::Press: return QStringLiteral("Машина");
    case RunColumn::Date: return QStringLiteral("Дата");
    case RunColumn::Start: return QStringLiteral("Начало");
    case RunColumn::Duration: return QStringLiteral("Длительность");
    case RunColumn::Run: return QStringLiteral("Тираж");
    case RunColumn::Counted: return QStringLiteral("Отсчитано");
    case RunColumn::Difference: return QStringLiteral("Разница");
    case RunColumn::LinearMetres: return QStringLiteral("Пог. м");
    case RunColumn::SquareMetres: return QStringLiteral("Кв. м");
    case RunColumn::Format: return QStringLiteral("Формат, см");
    case RunColumn::Destinations: return QStringLiteral("Направления");
    }
    return {};
}

QString cellText(const RunRecord &run, RunColumn column)
{
    switch (column) {
    case RunColumn::Press: return run.press;
    case RunColumn::Date: return run.startedAt.toString(QStringLiteral("dd.MM.yyyy"));
    // Seconds are dropped here, but the duration is worked out from the full times, so it can
    // differ from what the shown minutes suggest.
    case RunColumn::Start: return run.startedAt.toString(QStringLiteral("HH:mm"));
    case RunColumn::Duration: return durationText(run.startedAt, run.endedAt);
    case RunColumn::Run: return run.runText;
    case RunColumn::Counted: return run.countAtEnd;
    case RunColumn::Difference: return differenceText(run);
    case RunColumn::LinearMetres: return run.linearMetres;
    case RunColumn::SquareMetres: return run.squareMetres;
    case RunColumn::Format: return run.format;
    case RunColumn::Destinations: return run.destinations();
    }
    return {};
}

bool isFigure(RunColumn column)
{
    switch (column) {
    case RunColumn::Press:
    case RunColumn::Date:
    case RunColumn::Start:
    case RunColumn::Destinations: return false;
    // A new column is right-aligned unless it is listed above. Duration and format count as
    // figures too.
    default: return true;
    }
}

QList<QStringList> runTable(const QList<RunRecord> &runs, const QList<RunColumn> &columns)
{
    QList<QStringList> table;
    // One row more than the runs, for the header: run n is at row n + 1, and with no runs the
    // table is the header alone.
    table.reserve(runs.size() + 1);
    QStringList header;
    for (const RunColumn column : columns)
        header << columnCaption(column);
    table << header;
    for (const RunRecord &run : runs) {
        QStringList row;
        row.reserve(columns.size());
        for (const RunColumn column : columns)
            row << cellText(run, column);
        table << row;
    }
    return table;
}
