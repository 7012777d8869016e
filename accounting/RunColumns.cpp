/*
 * Decides which history columns are shown, in what order, and the text of each cell. The window's
 * lines come from jobCellText and sessionCellText, which share accountingText for the waste and
 * stop columns; a job passes on to its first session the columns it has no rule for. csvTable
 * mixes the two, taking each session's own figures from the session and the shared texts from the
 * job. The functions keep no state, but jobs hold indices, so the session list passed in must be
 * the one the jobs were made from.
 */
#include "accounting/RunColumns.h"

#include "textconv/FieldText.h"
#include "textconv/FigureText.h"
#include "textconv/Wording.h"

namespace dravo {

namespace {

// Empty when the end is not after the start (a clock set back).
QString durationText(const QDateTime &start, const QDateTime &end)
{
    // secsTo gives 0 when either time is invalid, so without this check a missing end would be
    // passed on as a length of zero.
    if (!start.isValid() || !end.isValid())
        return {};
    return secondsText(start.secsTo(end));
}

// The paper-accounting columns of a job or a session.
QString accountingText(const CountedFigures &figures, RunColumn column)
{
    switch (column) {
    case RunColumn::Good: return QString::number(figures.goodCopies());
    case RunColumn::GoodSquareMetres: return hundredthsText(figures.goodSquareHundredths());
    case RunColumn::Waste: return QString::number(figures.wasteCopies);
    case RunColumn::WasteSquareMetres: return hundredthsText(figures.wasteSquareHundredths);
    // The share is of all copies counted, waste included, not of the good ones: 50 wasted out of
    // 1000 counted is 5 %, though 950 are good.
    case RunColumn::WasteShare: return percentText(figures.wasteCopies, figures.copies);
    case RunColumn::Stopped: return secondsText(figures.stoppedSeconds);
    default: return {};
    }
}

// Relies on the enum's order: the paper-accounting columns run without a gap from Good to Stopped.
// A column put between them would be sent to accountingText, and would stay empty unless it had a
// case there.
bool isAccounting(RunColumn column)
{
    return column >= RunColumn::Good && column <= RunColumn::Stopped;
}

} // namespace

// Job and Session are not in this list; csvTable puts them in itself. New columns belong at the
// end, so that the positions of the earlier ones hold.
QList<RunColumn> runColumns(bool withPress)
{
    QList<RunColumn> columns = {RunColumn::Date,   RunColumn::Start,        RunColumn::Duration,
                                RunColumn::Run,    RunColumn::Counted,      RunColumn::Difference,
                                RunColumn::LinearMetres, RunColumn::SquareMetres, RunColumn::Format,
                                RunColumn::End,    RunColumn::Destinations, RunColumn::JobName,
                                RunColumn::OrderNumber,
                                // Paper accounting, after the columns a spreadsheet made before may read.
                                RunColumn::Good, RunColumn::GoodSquareMetres, RunColumn::Waste,
                                RunColumn::WasteSquareMetres, RunColumn::WasteShare, RunColumn::Stopped};
    // The press goes first and moves the rest by one, which csvTable allows for when it places its
    // numbering columns.
    if (withPress)
        columns.prepend(RunColumn::Press);
    return columns;
}

QString columnCaption(RunColumn column)
{
    // There is no default here, so a compiler can warn about a column left without a caption.
    switch (column) {
    case RunColumn::Press: return wording("RunColumns", "Машина");
    case RunColumn::Job: return wording("RunColumns", "Задание");
    case RunColumn::Session: return wording("RunColumns", "Сеанс");
    case RunColumn::Date: return wording("RunColumns", "Дата");
    case RunColumn::Start: return wording("RunColumns", "Начало");
    case RunColumn::Duration: return wording("RunColumns", "Длительность");
    case RunColumn::Run: return wording("RunColumns", "Тираж");
    case RunColumn::Counted: return wording("RunColumns", "Отсчитано");
    case RunColumn::Difference: return wording("RunColumns", "Разница");
    case RunColumn::LinearMetres: return wording("RunColumns", "Пог. м");
    case RunColumn::SquareMetres: return wording("RunColumns", "Кв. м");
    case RunColumn::Format: return wording("RunColumns", "Формат, см");
    case RunColumn::End: return wording("RunColumns", "Окончание");
    case RunColumn::Destinations: return wording("RunColumns", "Направления");
    case RunColumn::JobName: return wording("RunColumns", "Название");
    case RunColumn::OrderNumber: return wording("RunColumns", "Заказ");
    case RunColumn::Good: return wording("RunColumns", "Годные");
    case RunColumn::GoodSquareMetres: return wording("RunColumns", "Годные, кв. м");
    case RunColumn::Waste: return wording("RunColumns", "Отходы");
    case RunColumn::WasteSquareMetres: return wording("RunColumns", "Отходы, кв. м");
    case RunColumn::WasteShare: return wording("RunColumns", "Отходы, %");
    case RunColumn::Stopped: return wording("RunColumns", "Простои");
    }
    return {};
}

// Only the text columns are named; a new column counts as a figure until it is added to them.
bool isFigure(RunColumn column)
{
    switch (column) {
    case RunColumn::Press:
    case RunColumn::Date:
    case RunColumn::Start:
    case RunColumn::End:
    case RunColumn::Destinations:
    case RunColumn::JobName:
    case RunColumn::OrderNumber: return false;
    default: return true;
    }
}

// The job must hold at least one session. Sessions joined by continuesJob have the same run text
// and format, so the first one can speak for all; what may change along the way, such as the end
// and the names, is read from the last.
QString jobCellText(const QList<RunRecord> &sessions, const RunJob &job, RunColumn column)
{
    const RunRecord &first = sessions[job.first()];
    if (isAccounting(column))
        return accountingText(job.counted, column);
    switch (column) {
    // This is the span from first start to last end, pauses between sessions included: 8:00 to
    // 9:00 and then 9:30 to 11:00 give three hours, not two and a half.
    case RunColumn::Duration: return durationText(first.startedAt, sessions[job.last()].endedAt);
    case RunColumn::Run: return first.runText;
    case RunColumn::Counted: return QString::number(job.counted.copies);
    case RunColumn::Difference: {
        // Negative when copies are missing.
        const auto &ordered = first.numbers.run;
        // 9800 counted of 10000 ordered gives -200. A run text that yielded no number leaves the
        // cell empty, since there is nothing to compare with.
        return ordered ? fieldtext::integerText(job.counted.copies - *ordered) : QString();
    }
    case RunColumn::LinearMetres: return hundredthsText(job.counted.linearHundredths);
    case RunColumn::SquareMetres: return hundredthsText(job.counted.squareHundredths);
    case RunColumn::Format: return first.format;
    case RunColumn::End: return sessionEndText(sessions[job.last()].end);
    case RunColumn::Destinations: return first.destinations();
    // As last given: a name typed after the job began belongs to it all the same.
    case RunColumn::JobName: return sessions[job.last()].jobName;
    case RunColumn::OrderNumber: return sessions[job.last()].orderNumber;
    // Press, date and start are those of the first session, which is where the job began.
    default: return sessionCellText(first, column);
    }
}

QString sessionCellText(const RunRecord &session, RunColumn column)
{
    if (isAccounting(column)) {
        // A total of one session, so that the same accountingText serves both sessions and jobs.
        CountedFigures figures;
        figures.add(session);
        return accountingText(figures, column);
    }
    switch (column) {
    case RunColumn::Press: return session.press;
    case RunColumn::Date: return dayText(session.startedAt.date());
    case RunColumn::Start: return minuteText(session.startedAt.time());
    case RunColumn::Duration: return durationText(session.startedAt, session.endedAt);
    case RunColumn::Counted: return QString::number(session.countedCopies);
    case RunColumn::LinearMetres: return hundredthsText(session.countedLinearHundredths);
    case RunColumn::SquareMetres: return hundredthsText(session.countedSquareHundredths);
    case RunColumn::End: return sessionEndText(session.end);
    // The run, difference, format, destinations and names belong to the job and come out empty
    // here, so csvTable has to ask jobCellText for them.
    default: return {};
    }
}

QList<QStringList> csvTable(const QList<RunRecord> &sessions, const QList<RunJob> &jobs, bool withPress)
{
    // Spreadsheets and other programs read this file: its headings, end texts and decimal
    // commas stay Russian, byte for byte the same whatever language the program speaks.
    const RussianWording stored;
    QList<RunColumn> columns = runColumns(withPress);
    const qsizetype numbers = withPress ? 1 : 0;
    // Both inserts use the same position, so the second pushes the first to the right: the order
    // becomes Job, Session, Date, with Press ahead of them when it is shown.
    columns.insert(numbers, RunColumn::Session);
    columns.insert(numbers, RunColumn::Job);
    QList<QStringList> table;
    // One row for each session and one for the header, as jobsOf puts each session in exactly one
    // job.
    table.reserve(sessions.size() + 1);
    QStringList header;
    for (const RunColumn column : columns)
        header << columnCaption(column);
    table << header;
    for (int jobIndex = 0; jobIndex < jobs.size(); ++jobIndex) {
        const RunJob &job = jobs[jobIndex];
        for (int number = 0; number < job.sessions.size(); ++number) {
            // job.sessions holds positions in the history's list, while `number` is only the place
            // within the job.
            const RunRecord &session = sessions[job.sessions[number]];
            QStringList row;
            row.reserve(columns.size());
            for (const RunColumn column : columns) {
                switch (column) {
                case RunColumn::Job: row << QString::number(jobIndex + 1); break;
                case RunColumn::Session: row << QString::number(number + 1); break;
                case RunColumn::Run:
                // A run of 10000 counted in three sessions would add up to 30000 in a spreadsheet
                // if it stood on each row.
                case RunColumn::Difference: row << (number == 0 ? jobCellText(sessions, job, column) : QString()); break;
                // These are texts, which no sum can double, so each row carries them. The name and
                // order number are the job's last given ones, even on the rows of sessions
                // recorded before they were typed.
                case RunColumn::Press:
                case RunColumn::Format:
                case RunColumn::Destinations:
                case RunColumn::JobName:
                case RunColumn::OrderNumber: row << jobCellText(sessions, job, column); break;
                default: row << sessionCellText(session, column); break;
                }
            }
            table << row;
        }
    }
    return table;
}

} // namespace dravo
