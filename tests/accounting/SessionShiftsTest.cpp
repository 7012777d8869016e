// A session's copies, paper, time and stops in the shifts they happened in.
#include "accounting/RunJobs.h"
#include "accounting/RunTotals.h"
#include "accounting/SessionRecords.h"
#include "support/QtPrinters.h"
#include "textconv/FigureText.h"

#include <gtest/gtest.h>

namespace dravo {

namespace {

// Splits hand-made sessions over the shifts they ran in and checks the outcome twice: as the text
// of the shift table, and as sums that must match the sessions themselves. The helpers build
// records with round figures and, for some, a timeline of counts. Each case sends its sessions,
// the jobs made from them and the timelines through the totals with one calendar, then compares
// only the chosen columns. A timeline is keyed by session id, so the two have to agree, and the
// expected rows stand in the table's own order.
struct ShiftSplitCase
{
    const char *name;
    QList<RunRecord> sessions;
    SessionTimelines timelines;
    QList<QStringList> shifts; // the columns below, a row per shift
};

// The expected rows of the cases follow this order, so a caption added here needs a text at the
// same place in each of them.
const QStringList shownCaptions = {"День", "Смена", "Сеансов", "Отсчитано", "Пог. м", "Отходы", "Работа", "Простои",
                                   "Работа, %"};

// Columns are found by caption, so the table may gain or reorder columns without touching the
// cases. A caption that is absent gives -1, for which value() returns an empty text: the
// comparison fails instead of the test crashing. The table must have a heading row.
QList<QStringList> shownColumns(const QList<QStringList> &table)
{
    QList<qsizetype> columns;
    for (const QString &caption : shownCaptions)
        columns << table.first().indexOf(caption);
    QList<QStringList> rows;
    for (const QStringList &row : table.mid(1)) {
        QStringList texts;
        for (const qsizetype column : columns)
            texts << row.value(column);
        rows << texts;
    }
    return rows;
}

// The runs here are made with empty metre texts, which count as 0, so the paper is set directly:
// 0.40 m and 0.34 sq. m a copy. Whole hundredths keep the splits exact: 5000 copies are 200000
// hundredths, shown as 2000,00.
RunRecord counted(RunRecord run, qint64 copies)
{
    run.countedCopies = copies;
    run.countedLinearHundredths = copies * 40;
    run.countedSquareHundredths = copies * 34;
    return run;
}

// From 19:05 on the 13th to 07:00 on the 14th, its make-ready in the day shift; its
// timeline's last point before 20:00 is at 19:55, with 5000 copies.
RunRecord overnight()
{
    RunRecord run = counted(finishedRun("overnight", localTime(13, 19, 5), 11 * 60 + 55, "60000", "60000", {}, {}), 60000);
    run.wasteCopies = 300;
    run.wasteLinearHundredths = 300 * 40;
    return run;
}

// No point falls on 20:00. The day shift is expected to get the 5000 copies of 19:55, not 5300
// reckoned between the neighbouring points, and the night shift the other 55000.
QList<CountSample> overnightTimeline()
{
    return {{localTime(13, 19, 5), 0, 0}, {localTime(13, 19, 55), 5000, 2000}, {localTime(13, 20, 5), 5600, 2240},
            {localTime(14, 7, 0), 60000, 24000}};
}

RunRecord ofPress(RunRecord run, const char *press)
{
    // Both presses' runs are copied from one record, so the press is added to the id to keep them
    // distinct.
    run.id += QString::fromUtf8(press);
    run.press = QString::fromUtf8(press);
    return run;
}

// 19:00 to 21:00, standing from 19:50 to 20:20.
RunRecord stoppedOverTheChange()
{
    RunRecord run = counted(finishedRun("stop", localTime(15, 19, 0), 120, "2000", "2000", {}, {}), 2000);
    run.stops = {{localTime(15, 19, 50), localTime(15, 20, 20), {}}};
    // Has to equal the length of the stop above: 30 minutes, of which 10 fall before 20:00 and 20
    // after.
    run.stoppedSeconds = 1800;
    return run;
}

} // namespace

TEST(SessionShifts, EachShiftGetsWhatHappenedInItAndNoPressRunsMoreThanItsShift)
{
    const RunRecord dayOfTwo = counted(finishedRun("day", localTime(14, 8, 30), 11 * 60, "1000", "1000", {}, {}), 1000);
    // The last column is running time over the shift's length times the presses at work: 55
    // minutes of 720 give 7,6, and 22 hours on two presses, out of 24, give 91,7. A session is
    // counted, and its waste booked, in the shift where it began, hence the 0 in the later rows.
    const ShiftSplitCase cases[] = {
        {"a session from 19:05 to 07:00",
         {overnight()},
         {{"overnight", overnightTimeline()}},
         {{"13.01.2026", "08:00–20:00", "1", "5000", "2000,00", "300", "0:55:00", "0:00:00", "7,6"},
          {"13.01.2026", "20:00–08:00", "0", "55000", "22000,00", "0", "11:00:00", "0:00:00", "91,7"}}},
        {"two presses from 08:30 to 19:30",
         {ofPress(dayOfTwo, "Ротация 1"), ofPress(dayOfTwo, "Ротация 2")},
         {},
         {{"14.01.2026", "08:00–20:00", "2", "2000", "800,00", "0", "22:00:00", "0:00:00", "91,7"}}},
        {"a stop across the change of shifts",
         {stoppedOverTheChange()},
         {{"stop",
           {{localTime(15, 19, 0), 0, 0}, {localTime(15, 19, 50), 1000, 400}, {localTime(15, 20, 20), 1000, 400},
            {localTime(15, 21, 0), 2000, 800}}}},
         {{"15.01.2026", "08:00–20:00", "1", "1000", "400,00", "0", "0:50:00", "0:10:00", "6,9"},
          {"15.01.2026", "20:00–08:00", "0", "1000", "400,00", "0", "0:40:00", "0:20:00", "5,6"}}},
        {"no timeline: the copies stay where the session began, its time does not",
         {overnight()},
         {},
         {{"13.01.2026", "08:00–20:00", "1", "60000", "24000,00", "300", "0:55:00", "0:00:00", "7,6"},
          {"13.01.2026", "20:00–08:00", "0", "0", "0,00", "0", "11:00:00", "0:00:00", "91,7"}}},
    };
    const ShiftCalendar calendar(historySettings().shiftStarts);
    for (const ShiftSplitCase &c : cases) {
        SCOPED_TRACE(c.name);
        const RangeTotals totals = totalsOf(c.sessions, jobsOf(c.sessions), calendar, c.timelines);
        EXPECT_EQ(shownColumns(shiftTotalsTable(totals, calendar)), c.shifts);
        // The shifts add up to the range, which adds up the sessions.
        CountedFigures sessions;
        // Summed straight from the records, without the calendar, so a copy lost or counted twice
        // at a shift boundary shows up as a difference.
        for (const RunRecord &session : c.sessions)
            sessions.add(session);
        CountedFigures shifts;
        qint64 run = 0;
        qint64 stood = 0;
        for (const ShiftTotals &shift : totals.shifts) {
            shifts.add(shift.totals.counted);
            run += shift.totals.runSeconds;
            stood += shift.totals.stopSeconds;
        }
        EXPECT_EQ(shifts.copies, sessions.copies);
        EXPECT_EQ(shifts.linearHundredths, sessions.linearHundredths);
        EXPECT_EQ(shifts.squareHundredths, sessions.squareHundredths);
        EXPECT_EQ(shifts.wasteCopies, sessions.wasteCopies);
        EXPECT_EQ(shifts.wasteLinearHundredths, sessions.wasteLinearHundredths);
        // One number serves for both jobs and sessions, because each session in these cases is a
        // job of its own; arg() replaces both %1 at once.
        EXPECT_EQ(rangeTotalsText(totals.range).toStdString(),
                  QStringLiteral("Итого: тиражей %1, сеансов %1; отсчитано %2 экз.; %3 пог. м; %4 кв. м")
                      .arg(c.sessions.size())
                      .arg(sessions.copies)
                      .arg(hundredthsText(sessions.linearHundredths), hundredthsText(sessions.squareHundredths))
                      .toStdString());
        // Running and standing time are compared as one sum, so this line alone would not notice
        // seconds moved from one to the other; the table above does.
        EXPECT_EQ(run + stood, totals.range.runSeconds + totals.range.stopSeconds);
    }
}

} // namespace dravo
