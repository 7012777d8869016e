// The history window on journals written by the program's own journal code: what its
// table and totals show, the range of working days, the shifts, the chart of the chosen
// run, the CSV file, the shift report, and journals it cannot read.
#include "HistoryFixture.h"
#include "support/QtPrinters.h"
#include "support/ScratchFiles.h"
#include "ui/JournalWindow.h"
#include "ui/RunChartView.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The first row of the runs table as shownTable() returns it. The shared journal's table puts one
// more column in front.
const QStringList localHeader = {"Дата", "Начало", "Длительность", "Тираж", "Отсчитано", "Разница",
                                 "Пог. м", "Кв. м", "Формат, см", "Направления"};

// Shows the window before returning it, because the runs are read on showing and messageShown()
// relies on visibility.
std::unique_ptr<JournalWindow> historyOf(const QString &journalFile, JournalSettings settings = historySettings())
{
    auto window = std::make_unique<JournalWindow>(nullptr, journalFile, std::move(settings), historyClock());
    window->show();
    return window;
}

// Finds a control by its object name, so renaming one in the window breaks these tests. It throws
// instead of returning null, which GoogleTest reports as a failure of the test that asked.
template <typename T>
T &control(JournalWindow &window, const char *name)
{
    T *found = window.findChild<T *>(QLatin1String(name));
    if (!found)
        throw std::runtime_error(std::string("no control ") + name);
    return *found;
}

// Row 0 is the header, so three runs give a list of four.
QList<QStringList> runsShown(JournalWindow &window)
{
    return shownTable(control<QTableView>(window, "runsTable"));
}

QList<QStringList> shiftsShown(JournalWindow &window)
{
    return shownTable(control<QTableWidget>(window, "shiftTotals"));
}

QString totalsShown(JournalWindow &window)
{
    return control<QLabel>(window, "rangeTotals").text();
}

// A hidden label counts as no message, whatever text it still holds. Qt also calls a label hidden
// while its window is, so this works only on a shown window.
QString messageShown(JournalWindow &window)
{
    const QLabel &message = control<QLabel>(window, "journalMessage");
    return message.isVisible() ? message.text() : QString();
}

// The dates are applied together by the button, so a test never depends on the state between the
// two setDate() calls.
void showDays(JournalWindow &window, const QDate &from, const QDate &to)
{
    control<QDateEdit>(window, "fromDate").setDate(from);
    control<QDateEdit>(window, "toDate").setDate(to);
    control<QPushButton>(window, "showButton").click();
}

// Three runs of the last days: two in day shifts, one in a night shift over midnight.
QList<RunRecord> weekOfRuns()
{
    // The texts after the minutes are the ordered run, the counted copies, linear metres and
    // square metres. The differences come to 10, -50 and 50, so both signs are covered, and the
    // last run has no directions.
    return {
        finishedRun("a", localTime(13, 9, 15), 50, "10000", "10010", "3873,59", "3253,82", {"ЦЕНТР", "СЕВЕР"}),
        finishedRun("b", localTime(14, 21, 40), 95, "20000", "19950", "7727,81", "6491,36", {"ЮГ"}),
        finishedRun("c", localTime(15, 8, 5), 7, "1200", "1250", "484,20", "406,73"),
    };
}

} // namespace

TEST(HistoryTable, ShowsEachSavedRunInTheColumnsWithTheRangeTotals)
{
    JournalFolder journal;
    journal.save(weekOfRuns());
    auto window = historyOf(journal.file());

    const QList<QStringList> expected = {
        localHeader,
        {"13.01.2026", "09:15", "0:50:00", "10000", "10010", "10", "3873,59", "3253,82", "84", "ЦЕНТР, СЕВЕР"},
        {"14.01.2026", "21:40", "1:35:00", "20000", "19950", "-50", "7727,81", "6491,36", "84", "ЮГ"},
        {"15.01.2026", "08:05", "0:07:00", "1200", "1250", "50", "484,20", "406,73", "84", ""},
    };
    EXPECT_EQ(runsShown(*window), expected);
    // The totals add up the column of each unit: 10010 + 19950 + 1250 is 31210 copies, and 3873,59
    // + 7727,81 + 484,20 is 12085,60 metres.
    EXPECT_EQ(totalsShown(*window), "Итого: тиражей 3; отсчитано 31210 экз.; 12085,60 пог. м; 10151,91 кв. м");
    EXPECT_EQ(messageShown(*window), "");
    // How a run ended needs no column: a row's tip says it.
    const QAbstractItemModel &model = *control<QTableView>(*window, "runsTable").model();
    EXPECT_EQ(model.index(1, 4).data(Qt::ToolTipRole).toString(), "Окончание: оператор");
}

TEST(HistoryTable, OpensOnTheLastSevenWorkingDaysEndingWithTheShiftUnderWay)
{
    JournalFolder journal;
    auto window = historyOf(journal.file());
    // Both ends are included, so the 9th to the 15th makes seven days. The last of them runs until
    // 08:00 on the 16th, which is why the label ends a calendar day after the date field.
    EXPECT_EQ(control<QDateEdit>(*window, "fromDate").date(), QDate(2026, 1, 9));
    EXPECT_EQ(control<QDateEdit>(*window, "toDate").date(), QDate(2026, 1, 15));
    EXPECT_EQ(control<QLabel>(*window, "rangeText").text(), "(08:00 09.01.2026 — 08:00 16.01.2026)");
}

TEST(HistoryTable, ADayRunsFromItsFirstShiftToTheNextDaysFirstShift)
{
    JournalFolder journal;
    // Two pairs of runs a minute apart on either side of 08:00. The one at 07:59 on the 12th
    // belongs to the 11th, and the one at 07:59 on the 13th still to the 12th.
    journal.save({
        finishedRun("before", localTime(12, 7, 59), 10, "100", "100", "38,74", "32,54"),
        finishedRun("first", localTime(12, 8, 0), 10, "200", "200", "77,47", "65,08"),
        finishedRun("night", localTime(13, 7, 59), 10, "300", "300", "116,21", "97,62"),
        finishedRun("after", localTime(13, 8, 0), 10, "400", "400", "154,94", "130,15"),
    });
    auto window = historyOf(journal.file());

    struct Case
    {
        QDate from;
        QDate to;
        QStringList runs; // by their ordered run
    };
    // The ordered runs are all different, so they identify the rows. The last range holds no runs,
    // and an empty range is not an error: the message must stay empty for it too.
    const Case cases[] = {
        {QDate(2026, 1, 12), QDate(2026, 1, 12), {"200", "300"}},
        {QDate(2026, 1, 11), QDate(2026, 1, 11), {"100"}},
        {QDate(2026, 1, 11), QDate(2026, 1, 13), {"100", "200", "300", "400"}},
        {QDate(2026, 1, 14), QDate(2026, 1, 15), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString() + " .. " + c.to.toString(Qt::ISODate).toStdString());
        showDays(*window, c.from, c.to);
        QStringList runs;
        // Skips the header; column 3 is the ordered run.
        for (const QStringList &row : runsShown(*window).mid(1))
            runs << row[3];
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(messageShown(*window), "");
    }
}

TEST(HistoryTable, FromAfterToSaysSoAndShowsNothing)
{
    JournalFolder journal;
    journal.save(weekOfRuns());
    auto window = historyOf(journal.file());
    // The window opened with three runs in its table, so this also checks that a refused range
    // clears the old rows and totals.
    showDays(*window, QDate(2026, 1, 15), QDate(2026, 1, 13));
    EXPECT_EQ(runsShown(*window).size(), 1);
    EXPECT_EQ(messageShown(*window), "Дата «с» (15.01.2026) позже даты «по» (13.01.2026): выберите диапазон заново");
    EXPECT_EQ(totalsShown(*window), "Итого: тиражей 0; отсчитано 0 экз.; 0,00 пог. м; 0,00 кв. м");
}

TEST(ShiftTotals, ARunCountsInTheShiftItStartedInAndANightShiftInTheDayItBegan)
{
    JournalFolder journal;
    // Starts are set on both sides of each shift change. The run at 19:59 lasts 90 minutes, well
    // into the night, and still counts whole in the day shift.
    journal.save({
        finishedRun("day1", localTime(13, 8, 0), 30, "1000", "1000", "387,36", "325,38"),
        finishedRun("day2", localTime(13, 19, 59), 90, "2000", "2000", "774,72", "650,76"),
        finishedRun("evening", localTime(13, 20, 0), 30, "3000", "3000", "1162,08", "976,15"),
        finishedRun("after-midnight", localTime(14, 2, 30), 30, "4000", "4001", "1549,82", "1301,85"),
        finishedRun("last-minute", localTime(14, 7, 59), 30, "500", "500", "193,68", "162,69"),
        finishedRun("next-day", localTime(14, 8, 0), 30, "600", "600", "232,42", "195,23"),
    });
    auto window = historyOf(journal.file());

    // The night of the 13th takes 3000 copies from before midnight with 4001 and 500 from after
    // it, 7501 in all. The 08:00 run on the 14th opens the next day.
    const QList<QStringList> expected = {
        {"День", "Смена", "Тиражей", "Отсчитано", "Пог. м", "Кв. м"},
        {"13.01.2026", "08:00–20:00", "2", "3000", "1162,08", "976,14"},
        {"13.01.2026", "20:00–08:00", "3", "7501", "2905,58", "2440,69"},
        {"14.01.2026", "08:00–20:00", "1", "600", "232,42", "195,23"},
    };
    EXPECT_EQ(shiftsShown(*window), expected);
    EXPECT_EQ(totalsShown(*window), "Итого: тиражей 6; отсчитано 11101 экз.; 4300,08 пог. м; 3612,06 кв. м");
}

TEST(ShiftTotals, ThreeShiftsOfTheSettingsEachHaveTheirRow)
{
    JournalFolder journal;
    journal.save({
        finishedRun("morning", localTime(14, 6, 0), 30, "100", "100", "38,74", "32,54"),
        finishedRun("afternoon", localTime(14, 14, 0), 30, "200", "200", "77,47", "65,08"),
        finishedRun("night", localTime(14, 22, 0), 30, "300", "300", "116,21", "97,62"),
        finishedRun("small-hours", localTime(15, 5, 59), 30, "400", "400", "154,94", "130,15"),
    });
    JournalSettings settings = historySettings();
    // The first start also sets where a working day begins, so 05:59 on the 15th still falls in
    // the night shift of the 14th: 300 + 400 makes its 700 copies.
    settings.shiftStarts = {QTime(6, 0), QTime(14, 0), QTime(22, 0)};
    auto window = historyOf(journal.file(), settings);

    const QList<QStringList> expected = {
        {"День", "Смена", "Тиражей", "Отсчитано", "Пог. м", "Кв. м"},
        {"14.01.2026", "06:00–14:00", "1", "100", "38,74", "32,54"},
        {"14.01.2026", "14:00–22:00", "1", "200", "77,47", "65,08"},
        {"14.01.2026", "22:00–06:00", "2", "700", "271,15", "227,77"},
    };
    EXPECT_EQ(shiftsShown(*window), expected);
}

TEST(HistoryChart, TheLatestRunIsChosenAndAnotherRowShowsItsOwnTimeline)
{
    JournalFolder journal;
    const QList<RunRecord> runs = weekOfRuns();
    // Each timeline differs from the others, so a chart that showed the wrong run's samples could
    // not pass.
    const QList<QList<CountSample>> timelines = {steadyTimeline(runs[0].startedAt, 31, 100, 330),
                                                 steadyTimeline(runs[1].startedAt, 58, 100, 350),
                                                 steadyTimeline(runs[2].startedAt, 5, 100, 250)};
    journal.save(runs, timelines);
    auto window = historyOf(journal.file());
    // The reference is kept over the change of row, so the same chart view must take on the new
    // content.
    const RunChartView &chart = control<RunChartView>(*window, "runChart");
    EXPECT_EQ(chart.content().samples, timelines[2]);
    EXPECT_EQ(chart.content().title, "Тираж 1200, начат 08:05 15.01.2026");

    control<QTableView>(*window, "runsTable").selectRow(0);
    EXPECT_EQ(chart.content().samples, timelines[0]);
    EXPECT_EQ(chart.content().title, "Тираж 10000, начат 09:15 13.01.2026");
}

TEST(HistoryTable, ShownAgainItReadsTheRunsSavedSince)
{
    JournalFolder journal;
    // One run is saved before the window opens and two while it is hidden. With the header that
    // makes two rows first and four after the second show().
    journal.save(weekOfRuns().mid(0, 1));
    auto window = historyOf(journal.file());
    EXPECT_EQ(runsShown(*window).size(), 2);
    window->hide();
    journal.save(weekOfRuns().mid(1));
    window->show();
    EXPECT_EQ(runsShown(*window).size(), 4);
}

// A journal the window cannot read: an empty table, a message, and the file as it was.
TEST(UnreadableJournal, IsLeftAsItWasWithAClearMessage)
{
    struct Case
    {
        const char *name;
        // Takes the folder as an argument because each case gets a fresh one, created only inside
        // the loop.
        std::function<void(const JournalFolder &)> make;
        QString message; // its beginning; %1 the file's path
    };
    // The inner lambda holds its own copy of the bytes, since it is called long after withBytes()
    // has returned.
    const auto withBytes = [](QByteArray bytes) {
        return [bytes](const JournalFolder &journal) { writeBytes(journal.file(), bytes); };
    };
    const Case cases[] = {
        {"not a database", withBytes(QByteArray("Это не журнал, а текст.\n").repeated(200)),
         "Журнал тиражей: не прочесть версию файла"},
        {"empty file", withBytes({}), "Журнал тиражей %1 не читается этой версией программы"},
        {"a newer version",
         [](const JournalFolder &journal) {
             saveRuns(journal.file(), weekOfRuns());
             {
                 // A connection name of its own keeps this apart from other connections. The inner
                 // block ends the life of db before removeDatabase(), which Qt requires to be
                 // called with no handle to the connection left.
                 QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("newer"));
                 db.setDatabaseName(journal.file());
                 // An ASSERT here leaves only the lambda, not the test, and compiles because the
                 // lambda returns nothing.
                 ASSERT_TRUE(db.open());
                 ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("PRAGMA user_version=99")));
                 // Takes the file out of write-ahead logging if it was in it, so no side files are
                 // left to disturb the folder listing compared below.
                 ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("PRAGMA journal_mode=DELETE")));
                 db.close();
             }
             QSqlDatabase::removeDatabase(QStringLiteral("newer"));
         },
         "Журнал тиражей %1 не читается этой версией программы"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        JournalFolder journal;
        c.make(journal);
        // Both snapshots are taken before the window exists. The bytes show a change to the file,
        // the listing a side file or a replacement left beside it.
        const QByteArray before = readBytes(journal.file());
        const QStringList entries = folderEntries(journal.path());

        auto window = historyOf(journal.file());
        EXPECT_EQ(runsShown(*window), QList<QStringList>{localHeader});
        // Only messages that name the file carry a %1, and arg() on a text without one would warn.
        // The comparison is by beginning, which leaves room for a reason after it.
        const QString expected = c.message.contains(u"%1") ? c.message.arg(journal.file()) : c.message;
        EXPECT_TRUE(messageShown(*window).startsWith(expected))
            << messageShown(*window).toStdString();
        EXPECT_EQ(totalsShown(*window), "Итого: тиражей 0; отсчитано 0 экз.; 0,00 пог. м; 0,00 кв. м");
        // The window goes first, so that closing the journal is covered by the two comparisons as
        // well.
        window.reset();
        EXPECT_EQ(readBytes(journal.file()), before);
        EXPECT_EQ(folderEntries(journal.path()), entries);
    }
}

TEST(UnreadableJournal, NoneYetSaysWhenOneBeginsAndMakesNoFile)
{
    JournalFolder journal;
    auto window = historyOf(journal.file());
    EXPECT_EQ(runsShown(*window), QList<QStringList>{localHeader});
    EXPECT_EQ(messageShown(*window),
              QStringLiteral("Журнал тиражей еще не начат: файл %1 появится с первым сеансом счета").arg(journal.file()));
    // SQLite by default creates a database file that is opened but not there, so merely looking at
    // the history could leave an empty journal behind.
    EXPECT_EQ(folderEntries(journal.path()), QStringList());
}

// Names with the separator, quotes and a line end, as an operator may type them.
TEST(CsvExport, WritesTheShownRangeAsSpreadsheetsReadItByteForByte)
{
    JournalFolder journal;
    // The three directions are joined into one field before quoting. The whole field then gets
    // quotes because of its ';' and its quotes, and the doubled quote at its end meets the closing
    // one, which gives three in a row.
    journal.save({
        finishedRun("a", localTime(13, 9, 15), 50, "10000", "10010", "3873,59", "3253,82",
                    {"ЦЕНТР", "Киоск; вокзал", "\"Вечерка\""}),
        finishedRun("b", localTime(14, 21, 40), 95, "20000", "19950", "7727,81", "6491,36", {"Склад\nзапас"}),
    });
    auto window = historyOf(journal.file());
    const QString path = journal.path() + QStringLiteral("/week.csv");
    window->exportCsv(path);

    const QByteArray expected = "\xEF\xBB\xBF"
                                "Дата;Начало;Длительность;Тираж;Отсчитано;Разница;Пог. м;Кв. м;Формат, см;Направления\r\n"
                                "13.01.2026;09:15;0:50:00;10000;10010;10;3873,59;3253,82;84;"
                                "\"ЦЕНТР, Киоск; вокзал, \"\"Вечерка\"\"\"\r\n"
                                "14.01.2026;21:40;1:35:00;20000;19950;-50;7727,81;6491,36;84;\"Склад\nзапас\"\r\n";
    // Compared as std::string so that a failure prints the text in a readable form.
    EXPECT_EQ(readBytes(path).toStdString(), expected.toStdString());
}

TEST(CsvExport, AFolderThatCannotBeWrittenGivesAMessageAndLeavesTheOldFile)
{
    JournalFolder journal;
    journal.save(weekOfRuns());
    auto window = historyOf(journal.file());

    // The folder does not exist, so the message must name the path asked for before it gives the
    // reason.
    const QString missing = journal.path() + QStringLiteral("/no-such-folder/week.csv");
    const QString message = failureOf([&] { window->exportCsv(missing); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("Журнал не сохранен в %1: ").arg(missing))) << message.toStdString();

    // A file the operator keeps, in a folder that no longer takes new files.
    ScratchTmpfs disk(64 * 1024);
    // The check above has already run by now; only the read-only part needs the mount. A read-only
    // file system refuses writes even to root, which permission bits would not.
    if (!disk.isMounted())
        GTEST_SKIP() << "no tmpfs to make read-only: " << disk.failure().toStdString();
    const QString kept = disk.path() + QStringLiteral("/week.csv");
    // Must be written before the remount, after which nothing can be created there.
    writeBytes(kept, "kept\r\n");
    ASSERT_TRUE(disk.remountReadOnly());
    EXPECT_FALSE(failureOf([&] { window->exportCsv(kept); }).isEmpty());
    EXPECT_EQ(readBytes(kept), "kept\r\n");
}

namespace {

QString pdfText(const QString &path)
{
    QProcess pdftotext;
    // The option -layout keeps the text of a table row on one line, and the final dash sends the
    // result to standard output. A failure comes back as text, so it shows up in the message of
    // the comparison that then fails.
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(20000) || pdftotext.exitCode() != 0)
        return QStringLiteral("<pdftotext failed: %1>").arg(QString::fromUtf8(pdftotext.readAllStandardError()));
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

void expectShiftReport(const QString &path)
{
    const QByteArray bytes = readBytes(path);
    // An ASSERT in a helper returns from the helper alone, which is enough here because both
    // callers end with this call.
    ASSERT_GT(bytes.size(), 1000);
    EXPECT_TRUE(bytes.startsWith("%PDF-")) << bytes.left(20).toStdString();
    // Without the tool, only the size and the PDF signature are checked, and the test still passes
    // with a note on the output.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        std::printf("pdftotext (poppler-utils) not installed: the report's text is not checked\n");
        return;
    }
    const QString text = pdfText(path);
    // The pieces cover the heading, the range, the time of writing, the totals, table cells, a
    // shift and the chart's axes and title. They are looked for one by one because their places on
    // the page are not fixed.
    for (const char *expected : {"Сменный отчет: журнал тиражей", "Машина: Ротация 2",
                                 "Смены с 08:00 09.01.2026 по 08:00 16.01.2026", "Составлен 10:00 15.01.2026",
                                 "Итого: тиражей 3; отсчитано 31210 экз.; 12085,60 пог. м; 10151,91 кв. м",
                                 "ЦЕНТР, СЕВЕР", "19950", "20:00–08:00", "Скорость, экз./ч", "Экземпляры, экз.",
                                 "Время, ч:мин", "Тираж 1200, начат 08:05 15.01.2026"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n---\n" << text.toStdString();
    }
}

} // namespace

TEST(ShiftReport, IsWrittenAsAPdfWithTheTableTotalsAndChart)
{
    JournalFolder journal;
    const QList<RunRecord> runs = weekOfRuns();
    // Only the latest run gets samples, since that is the one chosen on opening and therefore the
    // one whose chart the report must hold.
    journal.save(runs, {{}, {}, steadyTimeline(runs[2].startedAt, 5, 100, 250)});
    auto window = historyOf(journal.file());
    const QString path = journal.path() + QStringLiteral("/report.pdf");
    window->writeReport(path);
    expectShiftReport(path);
}

TEST(ShiftReport, PrintsTheSameReportOnThePrinterGiven)
{
    JournalFolder journal;
    const QList<RunRecord> runs = weekOfRuns();
    journal.save(runs, {{}, {}, steadyTimeline(runs[2].startedAt, 5, 100, 250)});
    auto window = historyOf(journal.file());
    QPrinter printer(QPrinter::HighResolution);
    // Printing goes to a PDF file, so no real printer is needed and the same checks serve both
    // ways out.
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString path = journal.path() + QStringLiteral("/printed.pdf");
    printer.setOutputFileName(path);
    window->print(printer);
    expectShiftReport(path);
}

TEST(ShiftReport, ALongRangeRunsOnOverPages)
{
    JournalFolder journal;
    QList<RunRecord> runs;
    // Spreads 20 runs over each day, every half hour from 08:00 to 17:30, for the six days from
    // the 9th to the 14th. Run 119 starts at 17:30 on the 14th, so all 120 lie in the range the
    // window opens with.
    for (int i = 0; i < 120; ++i)
        runs << finishedRun(QString::number(i), localTime(9 + i / 20, 8 + i % 20 / 2, i % 2 * 30), 25, "1000",
                            "1000", "387,36", "325,38", {"ЦЕНТР"});
    journal.save(runs);
    auto window = historyOf(journal.file());
    const QString path = journal.path() + QStringLiteral("/report.pdf");
    window->writeReport(path);
    const QByteArray bytes = readBytes(path);
    // The search for a page also matches the page tree's "/Type /Pages", so those are taken off
    // again: three pages and one tree node count as 4 - 1.
    EXPECT_GE(bytes.count("/Type /Page") - bytes.count("/Type /Pages"), 3);
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        const QString text = pdfText(path);
        // The totals are 120 times one run: 120 × 387,36 is 46483,20 and 120 × 325,38 is 39045,60.
        EXPECT_TRUE(text.contains(QStringLiteral("Итого: тиражей 120; отсчитано 120000 экз.; 46483,20 пог. м; 39045,60 кв. м")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Страница 3")));
    }
}

// The shared journal's server: a Unix-socket folder with no server in it.
TEST(SharedHistory, AServerThatDoesNotAnswerIsSaidInTheWindowAndThisPressStaysAtHand)
{
    JournalFolder journal;
    journal.save(weekOfRuns());
    const QString passwordFile = journal.path() + QStringLiteral("/password");
    writeBytes(passwordFile, "secret\n");
    QFile::setPermissions(passwordFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    JournalSettings settings = historySettings();
    ServerSettings server;
    // PostgreSQL clients take a host that is an absolute path as the folder of a Unix socket. This
    // one holds no socket, so the connection fails without any network.
    server.host = journal.path();
    server.database = QStringLiteral("presses");
    server.user = QStringLiteral("dravo");
    server.passwordFile = passwordFile;
    server.sslMode = QStringLiteral("disable");
    settings.server = server;
    auto window = historyOf(journal.file(), settings);
    // The window opens on this press's own journal, so the runs are there before the server is
    // tried.
    EXPECT_EQ(runsShown(*window).size(), 4);

    QComboBox &presses = control<QComboBox>(*window, "pressChoice");
    EXPECT_EQ(presses.currentText(), "эта машина");
    presses.setCurrentIndex(presses.findText(QStringLiteral("все машины")));
    // The failure arrives while the event loop runs, so the message is awaited. Its end must point
    // the operator back to the local journal.
    EXPECT_TRUE(QTest::qWaitFor([&] { return messageShown(*window).startsWith(QStringLiteral("Общий журнал: ")); }, 10000))
        << messageShown(*window).toStdString();
    EXPECT_TRUE(messageShown(*window).endsWith(QStringLiteral("Журнал этой машины доступен: выберите «эта машина».")));
    // No local rows may stay under the choice of all presses; just the header is left, with the
    // press column in front.
    EXPECT_EQ(runsShown(*window), (QList<QStringList>{QStringList{"Машина"} + localHeader}));

    presses.setCurrentIndex(presses.findText(QStringLiteral("эта машина")));
    // Read with no wait: going back to the local journal must show its runs and clear the server's
    // message at once.
    EXPECT_EQ(runsShown(*window).size(), 4);
    EXPECT_EQ(messageShown(*window), "");
}
