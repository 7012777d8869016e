// Sessions gathered into jobs, and what the totals and CSV file make of a job split into
// sessions: each copy counted once, from what the counter moved. Records are made here
// with their counted figures, the copies and metres each session added.
#include "accounting/JobSessions.h"
#include "accounting/RunColumns.h"
#include "accounting/RunJobs.h"
#include "accounting/RunTotals.h"
#include "journal/JournalCsv.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace dravo {

TEST(RunJobs, ASessionGoesOnWithTheJobOnlyWhereCountingResumedOnTheSameSettings)
{
    const RunRecord earlier = session("a", localTime(13, 9, 0), 20, 0, 300, 300, SessionEnd::Operator);
    struct Case
    {
        const char *name;
        std::function<void(RunRecord &)> change;
        bool continues;
    };
    const Case cases[] = {
        {"resumed where it stopped", [](RunRecord &) {}, true},
        {"a row done since", [](RunRecord &r) { r.rows[0].done = false; }, true},
        {"another run", [](RunRecord &r) { r.runText = QStringLiteral("1200"); }, false},
        {"another bundle size", [](RunRecord &r) { r.bundleSize = QStringLiteral("50"); }, false},
        {"another format", [](RunRecord &r) { r.format = QStringLiteral("60"); }, false},
        {"another destination", [](RunRecord &r) { r.rows[1].name = QStringLiteral("ЮГ"); }, false},
        {"a destination added", [](RunRecord &r) { r.rows[2].name = QStringLiteral("ЮГ"); }, false},
        {"another quantity", [](RunRecord &r) { r.rows[0].quantity = QStringLiteral("150"); }, false},
        {"the counter zeroed in between", [](RunRecord &r) { r.countAtStart = QStringLiteral("0"); }, false},
        {"no count at its start", [](RunRecord &r) { r.countAtStart.clear(); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RunRecord later = session("b", localTime(13, 9, 30), 10, 300, 400, 100, SessionEnd::Operator);
        c.change(later);
        fillNumbersFromTexts(later);
        EXPECT_EQ(continuesJob(earlier, later), c.continues);
        EXPECT_EQ(sessionsOfJobs({earlier, later}).size(), c.continues ? 1 : 2);
    }
}

TEST(RunJobs, AJobGoesOnOnlyFromItsOwnPressesLastSession)
{
    RunRecord a = session("a", localTime(13, 9, 0), 20, 0, 300, 300, SessionEnd::Operator);
    // Another press on the same run, its counter where this one's stopped.
    RunRecord b = session("b", localTime(13, 9, 10), 20, 300, 500, 200, SessionEnd::Operator);
    b.press = QStringLiteral("Ротация 1");
    RunRecord c = session("c", localTime(13, 9, 30), 20, 300, 600, 300, SessionEnd::Operator);
    // This press on another job in between: the next session does not go back to the first.
    RunRecord d = finishedRun("d", localTime(13, 10, 0), 10, QStringLiteral("500"), QStringLiteral("500"), {}, {});
    d.countAtStart = QStringLiteral("600");
    d.countAtEnd = QStringLiteral("1100");
    fillNumbersFromTexts(d);
    RunRecord e = session("e", localTime(13, 10, 30), 20, 600, 700, 100, SessionEnd::Operator);
    EXPECT_EQ(sessionsOfJobs({a, b, c, d, e}), (QList<QList<int>>{{0, 2}, {1}, {3}, {4}}));
}

TEST(HistoryOfJobs, TheTotalsCountEachCopyOnceAndEachShiftWhatHappenedInIt)
{
    const QList<RunRecord> sessions = namedJobsWithWasteAndStops();
    // A session counts in the shift it began in, a job in the shift of its first session.
    const ShiftCalendar calendar(historySettings().shiftStarts);
    const RangeTotals totals = totalsOf(sessions, jobsOf(sessions), calendar, {});
    EXPECT_EQ(rangeTotalsText(totals.range), "Итого: тиражей 2, сеансов 5; отсчитано 3000 экз.; 1170,00 пог. м; 990,00 кв. м");
    EXPECT_EQ(accountingTotalsText(totals.range),
              "Годные 2970 экз., 980,10 кв. м; отходы 30 экз. (1,0 %), 9,90 кв. м; работа 1:53:30, простои 0:11:30");
    // Run and stop time in the shift they happened in, of twelve hours: the session from 19:50
    // to 20:10 ten minutes in each; a stop longer than its session (a clock set back) counts
    // no more than the session.
    const QList<QStringList> shifts = {
        {"День", "Смена", "Тиражей", "Сеансов", "Отсчитано", "Пог. м", "Кв. м", "Годные", "Годные, кв. м", "Отходы",
         "Отходы, кв. м", "Отходы, %", "Работа", "Простои", "Работа, %"},
        {"13.01.2026", "08:00–20:00", "1", "3", "800", "312,00", "264,00", "770", "254,10", "30", "9,90", "3,8", "0:43:30",
         "0:01:30", "6,0"},
        {"13.01.2026", "20:00–08:00", "1", "2", "2200", "858,00", "726,00", "2200", "726,00", "0", "0,00", "0,0", "1:10:00",
         "0:10:00", "9,7"},
    };
    EXPECT_EQ(shiftTotalsTable(totals, calendar), shifts);
}

TEST(HistoryOfJobs, TheCsvFileHasARowPerSessionAndEachFigureOnce)
{
    QList<RunRecord> sessions = jobInFourSessionsAndAnother();
    // A name given during the job's third session belongs to the whole job.
    sessions[2].jobName = sessions[3].jobName = QStringLiteral("Утренняя");
    sessions[4].jobName = QStringLiteral("Вечерка");
    sessions[4].orderNumber = QStringLiteral("А-17");
    sessions[0].wasteCopies = 50;
    sessions[0].wasteSquareHundredths = 1650;
    sessions[1].stoppedSeconds = 125;
    const QList<RunJob> jobs = jobsOf(sessions);
    const QByteArray csv = spreadsheetCsv(csvTable(sessions, jobs, false));
    const QByteArray expected =
        "\xEF\xBB\xBF"
        "Задание;Сеанс;Дата;Начало;Длительность;Тираж;Отсчитано;Разница;Пог. м;Кв. м;Формат, см;Окончание;Направления;"
        "Название;Заказ;Годные;Годные, кв. м;Отходы;Отходы, кв. м;Отходы, %;Простои\r\n"
        "1;1;13.01.2026;09:00;0:20:00;1000;300;0;117,00;99,00;84;оператор;ЦЕНТР, СЕВЕР;Утренняя;;250;82,50;50;16,50;16,7;0:00:00\r\n"
        "1;2;13.01.2026;09:25;0:15:00;;250;;97,50;82,50;84;потеря связи;ЦЕНТР, СЕВЕР;Утренняя;;250;82,50;0;0,00;0,0;0:02:05\r\n"
        "1;3;13.01.2026;19:50;0:20:00;;250;;97,50;82,50;84;закрытие программы;ЦЕНТР, СЕВЕР;Утренняя;;250;82,50;0;0,00;0,0;0:00:00\r\n"
        "1;4;13.01.2026;20:30;0:10:00;;200;;78,00;66,00;84;оператор;ЦЕНТР, СЕВЕР;Утренняя;;200;66,00;0;0,00;0,0;0:00:00\r\n"
        "2;1;13.01.2026;21:00;1:00:00;2000;2000;0;780,00;660,00;84;оператор;ЮГ;Вечерка;А-17;2000;660,00;0;0,00;0,0;0:00:00\r\n";
    EXPECT_EQ(csv.toStdString(), expected.toStdString());

    // A spreadsheet's sums of the columns are the range's totals and the jobs' runs.
    const QList<QStringList> table = csvTable(sessions, jobs, false);
    const auto columnSum = [&](const QString &caption) {
        const qsizetype column = table.first().indexOf(caption);
        double sum = 0;
        for (const QStringList &row : table.mid(1))
            sum += realOf(row[column]).value_or(0);
        return sum;
    };
    EXPECT_EQ(columnSum(QStringLiteral("Отсчитано")), 3000);
    EXPECT_EQ(columnSum(QStringLiteral("Тираж")), 3000);
    EXPECT_EQ(columnSum(QStringLiteral("Разница")), 0);
    EXPECT_DOUBLE_EQ(columnSum(QStringLiteral("Пог. м")), 1170);
}

TEST(HistoryOfJobs, AllPressesPutThePressFirstAndKeepEachPressesJobsApart)
{
    RunRecord a = session("a", localTime(13, 9, 0), 20, 0, 300, 300, SessionEnd::DeviceLost);
    RunRecord b = session("b", localTime(13, 9, 10), 20, 300, 500, 200, SessionEnd::Operator);
    b.press = QStringLiteral("Ротация 1");
    RunRecord c = session("c", localTime(13, 9, 30), 20, 300, 1000, 700, SessionEnd::Open);
    const QList<RunRecord> sessions = {a, b, c};
    const QList<QStringList> table = csvTable(sessions, jobsOf(sessions), true);
    EXPECT_EQ(table.first().mid(0, 4), (QStringList{"Машина", "Задание", "Сеанс", "Дата"}));
    QStringList rows;
    for (const QStringList &row : table.mid(1))
        rows << row.mid(0, 3).join(u'/') + u' ' + row[7] + u' ' + row.mid(12, 2).join(u'/');
    EXPECT_EQ(rows, (QStringList{"Ротация 2/1/1 300 потеря связи/ЦЕНТР, СЕВЕР", "Ротация 2/1/2 700 идет/ЦЕНТР, СЕВЕР",
                                 "Ротация 1/2/1 200 оператор/ЦЕНТР, СЕВЕР"}));
}

TEST(HistoryOfJobs, SumsStayExactPastThirtyTwoBits)
{
    // A year of a press's sessions: far more copies and hundredths than an int holds.
    QList<RunRecord> sessions;
    for (int i = 0; i < 3; ++i) {
        RunRecord r = finishedRun(QString::number(i), localTime(13 + i, 9, 0), 60, QStringLiteral("1000000000"),
                                  QStringLiteral("1000000000"), {}, {});
        r.countedCopies = 1'000'000'001;
        r.countedLinearHundredths = 38'735'900'039;
        r.countedSquareHundredths = 1;
        sessions << r;
    }
    const RangeTotals totals = totalsOf(sessions, jobsOf(sessions), ShiftCalendar(historySettings().shiftStarts), {});
    EXPECT_EQ(rangeTotalsText(totals.range),
              "Итого: тиражей 3, сеансов 3; отсчитано 3000000003 экз.; 1162077001,17 пог. м; 0,03 кв. м");
}

} // namespace dravo
