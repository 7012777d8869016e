// The history window on journals written by the program's own journal code: what its
// table and totals show, jobs in several sessions, the range of working days, the shifts,
// the chart of the chosen line, the CSV file, the shift report, journals it cannot read,
// and reading while the journal is held up.
//
// The journal file keeps no counted figures yet (they read back as 0), so these tests
// check the counted columns only for agreeing with one another; RunJobsTest checks their
// sums on records it makes.
#include "history/HistoryFixture.h"
#include "history/HistoryReader.h"
#include "history/JournalWindow.h"
#include "history/LocalHistory.h"
#include "history/RunChartView.h"
#include "support/PdfPages.h"
#include "support/QtPrinters.h"
#include "support/ScratchFiles.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace dravo {

namespace {

// The order matters as well as the words: tests pick cells by position, such as 3 for the ordered
// run, 4 to 7 for the counted figures and 13 to 18 for good copies, waste and stops.
const QStringList localHeader = {"Дата", "Начало", "Длительность", "Тираж", "Отсчитано", "Разница",
                                 "Пог. м", "Кв. м", "Формат, см", "Окончание", "Направления",
                                 "Название", "Заказ", "Годные", "Годные, кв. м", "Отходы", "Отходы, кв. м",
                                 "Отходы, %", "Простои"};
// What a session counted, which the journal file does not keep yet.
const QStringList countedCaptions = {"Отсчитано", "Разница", "Пог. м", "Кв. м", "Годные", "Годные, кв. м", "Отходы",
                                     "Отходы, кв. м", "Отходы, %", "Простои", "Работа", "Работа, %"};
// The job's name and order number, none given in these journals.
const QStringList jobCaptions = {"Название", "Заказ"};

// Waiting runs the event loop, which lets the reader's answer reach the window. A time-out is
// recorded as a failure but the test goes on, so later checks may fail after it.
void waitUntilRead(const JournalWindow &window)
{
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isReading(); }, 10000)) << "the history still reads";
}

// Showing the window is what starts its first read, so a test gets it back with the table already
// filled. The clock is passed in, which keeps the default range of days and the report's date the
// same on any day the tests run.
std::unique_ptr<JournalWindow> historyOf(const QString &journalFile, JournalSettings settings = historySettings())
{
    auto window = std::make_unique<JournalWindow>(nullptr, journalFile, std::move(settings), historyClock());
    window->show();
    waitUntilRead(*window);
    return window;
}

// Finds a control by its object name and type. A wrong name throws, which fails the test with that
// name in the message instead of following a null pointer. The reference lasts as long as the
// window does.
template <typename T>
T &control(JournalWindow &window, const char *name)
{
    T *found = window.findChild<T *>(QLatin1String(name));
    if (!found)
        throw std::runtime_error(std::string("no control ") + name);
    return *found;
}

// The header is row 0, so three runs of one session each give four rows, and row 1 is the first
// run.
QList<QStringList> runsShown(JournalWindow &window)
{
    return shownTable(control<QTableView>(window, "runsTable"));
}

// The columns of a table whose captions are not among those left out.
QList<QStringList> withoutColumns(const QList<QStringList> &table, const QStringList &leftOut)
{
    QList<QStringList> kept;
    for (const QStringList &row : table) {
        QStringList texts;
        for (int column = 0; column < row.size(); ++column) {
            // The caption comes from the table's first row, so the header loses the same columns
            // as the rows below it. No row may be longer than the header.
            if (!leftOut.contains(table.first()[column]))
                texts << row[column];
        }
        kept << texts;
    }
    return kept;
}

// A cell that does not hold a whole number gives -1, so it cannot pass for a count of 0.
qint64 countedShown(const QStringList &row)
{
    return integerOf(row[localHeader.indexOf("Отсчитано")]).value_or(-1);
}

QList<QStringList> shiftsShown(JournalWindow &window)
{
    return shownTable(control<QTableWidget>(window, "shiftTotals"));
}

QString totalsShown(JournalWindow &window)
{
    return control<QLabel>(window, "rangeTotals").text();
}

// A hidden label counts as no message, even if it still holds the text of an earlier one.
QString messageShown(JournalWindow &window)
{
    const QLabel &message = control<QLabel>(window, "journalMessage");
    return message.isVisible() ? message.text() : QString();
}

// Both dates are set before the button is pressed, so the request that is waited for carries the
// new pair. The dates are working days, from the first shift of one to the first shift after the
// other.
void showDays(JournalWindow &window, const QDate &from, const QDate &to)
{
    control<QDateEdit>(window, "fromDate").setDate(from);
    control<QDateEdit>(window, "toDate").setDate(to);
    control<QPushButton>(window, "showButton").click();
    waitUntilRead(window);
}

// Three runs of the last days: two in day shifts, one in a night shift over midnight.
QList<RunRecord> weekOfRuns()
{
    // The number after the start is the length in minutes (95 is shown as 1:35:00), and the next
    // is the ordered run. The third run has no destinations, which makes an empty cell in the
    // table.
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
        {"Дата", "Начало", "Длительность", "Тираж", "Формат, см", "Окончание", "Направления"},
        {"13.01.2026", "09:15", "0:50:00", "10000", "84", "оператор", "ЦЕНТР, СЕВЕР"},
        {"14.01.2026", "21:40", "1:35:00", "20000", "84", "оператор", "ЮГ"},
        {"15.01.2026", "08:05", "0:07:00", "1200", "84", "оператор", ""},
    };
    const QList<QStringList> shown = runsShown(*window);
    // The captions are checked before the rows, because withoutColumns picks the columns to drop
    // by them.
    ASSERT_EQ(shown.first(), localHeader);
    EXPECT_EQ(withoutColumns(shown, countedCaptions + jobCaptions), expected);
    // Each of these jobs has a single session, so the two numbers agree. The counted figures that
    // follow are left out of the comparison.
    EXPECT_TRUE(totalsShown(*window).startsWith("Итого: тиражей 3, сеансов 3; отсчитано ")) << totalsShown(*window).toStdString();
    EXPECT_EQ(messageShown(*window), "");
}

TEST(HistoryTable, OpensOnTheLastSevenWorkingDaysEndingWithTheShiftUnderWay)
{
    // Nothing is saved here, so the range comes from the clock and the shift settings alone, not
    // from the runs in the journal.
    JournalFolder journal;
    auto window = historyOf(journal.file());
    EXPECT_EQ(control<QDateEdit>(*window, "fromDate").date(), QDate(2026, 1, 9));
    EXPECT_EQ(control<QDateEdit>(*window, "toDate").date(), QDate(2026, 1, 15));
    // The clock stands at 10:00 on 15.01, in the shift that began at 08:00, so the 15th is the
    // last day. Seven days counted back with it included begin on the 9th, and the end is the
    // first shift's start on the 16th.
    EXPECT_EQ(control<QLabel>(*window, "rangeText").text(), "(08:00 09.01.2026 — 08:00 16.01.2026)");
}

TEST(HistoryTable, ADayRunsFromItsFirstShiftToTheNextDaysFirstShift)
{
    // Two runs lie on each side of a boundary: 07:59 still belongs to the day before, 08:00 opens
    // the new day.
    JournalFolder journal;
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
    // The working day of 12.01 lasts from 08:00 on the 12th to just before 08:00 on the 13th. It
    // therefore takes the runs of 200 and 300 copies, while the 100 started at 07:59 on the 12th
    // falls to the 11th.
    const Case cases[] = {
        {QDate(2026, 1, 12), QDate(2026, 1, 12), {"200", "300"}},
        {QDate(2026, 1, 11), QDate(2026, 1, 11), {"100"}},
        {QDate(2026, 1, 11), QDate(2026, 1, 13), {"100", "200", "300", "400"}},
        {QDate(2026, 1, 14), QDate(2026, 1, 15), {}},
    };
    // One window goes through all the cases, so rows left over from the previous range would be
    // caught as well.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString() + " .. " + c.to.toString(Qt::ISODate).toStdString());
        showDays(*window, c.from, c.to);
        QStringList runs;
        for (const QStringList &row : runsShown(*window).mid(1))
            runs << row[3];
        EXPECT_EQ(runs, c.runs);
        // A range without runs, as in the last case, is an ordinary answer and brings no message.
        EXPECT_EQ(messageShown(*window), "");
    }
}

TEST(HistoryTable, FromAfterToSaysSoAndShowsNothing)
{
    JournalFolder journal;
    journal.save(weekOfRuns());
    auto window = historyOf(journal.file());
    // The window has already shown the week's three runs, so this also checks that they are
    // cleared away: one row is left, the header, and the totals go back to zero.
    showDays(*window, QDate(2026, 1, 15), QDate(2026, 1, 13));
    EXPECT_EQ(runsShown(*window).size(), 1);
    EXPECT_EQ(messageShown(*window), "Дата «с» (15.01.2026) позже даты «по» (13.01.2026): выберите диапазон заново");
    EXPECT_EQ(totalsShown(*window), "Итого: тиражей 0, сеансов 0; отсчитано 0 экз.; 0,00 пог. м; 0,00 кв. м");
}

TEST(ShiftTotals, ARunCountsInTheShiftItStartedInAndANightShiftInTheDayItBegan)
{
    // Shifts here change at 08:00 and 20:00. The starts sit right at those edges, because a start
    // at exactly 20:00 must open the night shift and one at 19:59 must still be in the day shift.
    JournalFolder journal;
    journal.save({
        finishedRun("day1", localTime(13, 8, 0), 30, "1000", "1000", "387,36", "325,38"),
        finishedRun("day2", localTime(13, 19, 59), 90, "2000", "2000", "774,72", "650,76"),
        finishedRun("evening", localTime(13, 20, 0), 30, "3000", "3000", "1162,08", "976,15"),
        finishedRun("after-midnight", localTime(14, 2, 30), 30, "4000", "4001", "1549,82", "1301,85"),
        finishedRun("last-minute", localTime(14, 7, 59), 30, "500", "500", "193,68", "162,69"),
        finishedRun("next-day", localTime(14, 8, 0), 30, "600", "600", "232,42", "195,23"),
    });
    auto window = historyOf(journal.file());

    // The run started at 19:59 lasts 90 minutes and ends at 21:29, yet it counts in the day shift.
    // Those started at 02:30 and 07:59 on the 14th belong to the night shift that began on the
    // 13th, which makes three there.
    const QList<QStringList> expected = {
        {"День", "Смена", "Тиражей", "Сеансов"},
        {"13.01.2026", "08:00–20:00", "2", "2"},
        {"13.01.2026", "20:00–08:00", "3", "3"},
        {"14.01.2026", "08:00–20:00", "1", "1"},
    };
    EXPECT_EQ(withoutColumns(shiftsShown(*window), countedCaptions), expected);
    EXPECT_TRUE(totalsShown(*window).startsWith("Итого: тиражей 6, сеансов 6; ")) << totalsShown(*window).toStdString();
}

// The window reads the timeline of a session over the change of shifts from the journal,
// and each shift gets the copies counted in it: the count at the timeline's last point
// before 20:00, not one drawn between the points on either side.
TEST(ShiftTotals, ASessionOverTheChangeOfShiftsIsSharedOutByItsTimeline)
{
    // The session starts at 19:05 and lasts 11 hours 55 minutes, so it ends at 07:00 with 55
    // minutes of it before the change at 20:00.
    JournalFolder journal;
    RunRecord overnight = finishedRun("overnight", localTime(13, 19, 5), 11 * 60 + 55, "60000", "60000", "24000,00", "");
    journal.save({overnight}, {{{localTime(13, 19, 5), 0, 0}, {localTime(13, 19, 55), 5000, 2000},
                                {localTime(13, 20, 5), 5600, 2240}, {localTime(14, 7, 0), 60000, 24000}}});
    auto window = historyOf(journal.file());
    const QList<QStringList> shifts = shiftsShown(*window);
    // The last point before 20:00 is 5000 at 19:55, which leaves 60000 - 5000 = 55000 for the
    // night; a line drawn between the neighbouring points would give 5300. The percentage is of
    // the twelve-hour shift: 55 of 720 minutes is 7,6 and 11 of 12 hours is 91,7.
    const QList<QStringList> expected = {
        {"День", "Смена", "Отсчитано", "Работа", "Работа, %"},
        {"13.01.2026", "08:00–20:00", "5000", "0:55:00", "7,6"},
        {"13.01.2026", "20:00–08:00", "55000", "11:00:00", "91,7"},
    };
    EXPECT_EQ(withoutColumns(shifts, QStringList{"Тиражей", "Сеансов", "Разница", "Пог. м", "Кв. м", "Годные",
                                                 "Годные, кв. м", "Отходы", "Отходы, кв. м", "Отходы, %", "Простои"}),
              expected);
}

TEST(ShiftTotals, ThreeShiftsOfTheSettingsEachHaveTheirRow)
{
    // With these shifts a working day begins at 06:00, so the session started at 05:59 on the 15th
    // is still in the night shift of the 14th.
    JournalFolder journal;
    journal.save({
        finishedRun("morning", localTime(14, 6, 0), 30, "100", "100", "38,74", "32,54"),
        finishedRun("afternoon", localTime(14, 14, 0), 30, "200", "200", "77,47", "65,08"),
        finishedRun("night", localTime(14, 22, 0), 30, "300", "300", "116,21", "97,62"),
        finishedRun("small-hours", localTime(15, 5, 59), 30, "400", "400", "154,94", "130,15"),
    });
    JournalSettings settings = historySettings();
    // The last shift runs over midnight to the first start in the list, which gives 22:00–06:00.
    settings.shiftStarts = {QTime(6, 0), QTime(14, 0), QTime(22, 0)};
    auto window = historyOf(journal.file(), settings);

    // The night row counts two, the starts at 22:00 and 05:59. The latter lasts until 06:29, so
    // the morning of the 15th gets a row although no run started in it.
    const QList<QStringList> expected = {
        {"День", "Смена", "Тиражей", "Сеансов"},
        {"14.01.2026", "06:00–14:00", "1", "1"},
        {"14.01.2026", "14:00–22:00", "1", "1"},
        {"14.01.2026", "22:00–06:00", "2", "2"},
        // The last minute of the small hours' session runs into the next morning.
        {"15.01.2026", "06:00–14:00", "0", "0"},
    };
    EXPECT_EQ(withoutColumns(shiftsShown(*window), countedCaptions), expected);
}

TEST(HistoryChart, TheLatestRunIsChosenAndAnotherRowShowsItsOwnTimeline)
{
    JournalFolder journal;
    const QList<RunRecord> runs = weekOfRuns();
    // The points cover the runs' own lengths: 31 points 100 seconds apart span 50 minutes, 58 span
    // 95 minutes. The differing numbers of points and steps tell the three timelines apart.
    const QList<QList<CountSample>> timelines = {steadyTimeline(runs[0].startedAt, 31, 100, 330),
                                                 steadyTimeline(runs[1].startedAt, 58, 100, 350),
                                                 steadyTimeline(runs[2].startedAt, 5, 100, 250)};
    journal.save(runs, timelines);
    auto window = historyOf(journal.file());
    const RunChartView &chart = control<RunChartView>(*window, "runChart");
    // Nothing has been selected by the test yet: the window itself chose the run that started
    // last.
    EXPECT_EQ(chart.content().samples, timelines[2]);
    EXPECT_EQ(chart.content().title, "Тираж 1200, начат 08:05 15.01.2026");

    // Rows of the view are counted without the header, so row 0 is the earliest run. Choosing it
    // starts another read, which has to finish before the chart is looked at.
    control<QTableView>(*window, "runsTable").selectRow(0);
    waitUntilRead(*window);
    EXPECT_EQ(chart.content().samples, timelines[0]);
    EXPECT_EQ(chart.content().title, "Тираж 10000, начат 09:15 13.01.2026");
}

TEST(HistoryTable, ShownAgainItReadsTheRunsSavedSince)
{
    JournalFolder journal;
    journal.save(weekOfRuns().mid(0, 1));
    auto window = historyOf(journal.file());
    EXPECT_EQ(runsShown(*window).size(), 2);
    // Hiding keeps the window and its old rows in being. Showing it again has to read afresh,
    // since the two runs saved in between are announced to it by nothing in this test.
    window->hide();
    journal.save(weekOfRuns().mid(1));
    window->show();
    waitUntilRead(*window);
    EXPECT_EQ(runsShown(*window).size(), 4);
}

// A journal the window cannot read: an empty table, a message, and the file as it was.
TEST(UnreadableJournal, IsLeftAsItWasWithAClearMessage)
{
    // Each case makes its own unreadable file in a fresh folder and gives the start of the message
    // expected for it.
    struct Case
    {
        const char *name;
        std::function<void(const JournalFolder &)> make;
        QString message; // its beginning; %1 the file's path
    };
    // The inner function keeps its own copy of the bytes, because it is called after this one has
    // returned.
    const auto withBytes = [](QByteArray bytes) {
        return [bytes](const JournalFolder &journal) { writeBytes(journal.file(), bytes); };
    };
    const Case cases[] = {
        {"not a database", withBytes(QByteArray("Это не журнал, а текст.\n").repeated(200)),
         "Журнал тиражей: не прочесть версию файла"},
        {"empty file", withBytes({}), "Журнал тиражей %1 не читается этой версией программы"},
        {"a newer version",
         [](const JournalFolder &journal) {
             // Starts from a sound journal with runs in it and raises the version number, so the
             // version is the reason for refusing it.
             saveRuns(journal.file(), weekOfRuns());
             {
                 QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("newer"));
                 db.setDatabaseName(journal.file());
                 ASSERT_TRUE(db.open());
                 ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("PRAGMA user_version=99")));
                 // Leaving write-ahead logging, if the file uses it, folds the log back into the
                 // file and removes the side files. The folder is then settled before its contents
                 // are noted.
                 ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("PRAGMA journal_mode=DELETE")));
                 db.close();
             }
             // Qt wants no QSqlDatabase handle left when a connection is removed, so db lives in
             // the inner block and is gone by now.
             QSqlDatabase::removeDatabase(QStringLiteral("newer"));
         },
         "Журнал тиражей %1 не читается этой версией программы"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        JournalFolder journal;
        c.make(journal);
        // The bytes and the folder's names are noted before the window opens, to be compared once
        // it has closed.
        const QByteArray before = readBytes(journal.file());
        const QStringList entries = folderEntries(journal.path());

        auto window = historyOf(journal.file());
        EXPECT_EQ(runsShown(*window), QList<QStringList>{localHeader});
        // The path is put in where the message has a place for it; arg on a text without a marker
        // would print a warning.
        const QString expected = c.message.contains(u"%1") ? c.message.arg(journal.file()) : c.message;
        EXPECT_TRUE(messageShown(*window).startsWith(expected))
            << messageShown(*window).toStdString();
        EXPECT_EQ(totalsShown(*window), "Итого: тиражей 0, сеансов 0; отсчитано 0 экз.; 0,00 пог. м; 0,00 кв. м");
        // The window is destroyed before the comparison, so whatever it does to the file or beside
        // it on closing is covered too.
        window.reset();
        EXPECT_EQ(readBytes(journal.file()), before);
        EXPECT_EQ(folderEntries(journal.path()), entries);
    }
}

TEST(UnreadableJournal, NoneYetSaysWhenOneBeginsAndMakesNoFile)
{
    // The folder exists but holds no journal file, as before the first counting session.
    JournalFolder journal;
    auto window = historyOf(journal.file());
    EXPECT_EQ(runsShown(*window), QList<QStringList>{localHeader});
    EXPECT_EQ(messageShown(*window),
              QStringLiteral("Журнал тиражей еще не начат: файл %1 появится с первым сеансом счета").arg(journal.file()));
    // SQLite creates a database file on an ordinary open, so an empty folder shows that looking at
    // the history did not do so.
    EXPECT_EQ(folderEntries(journal.path()), QStringList());
}

// Names with the separator, quotes and a line end, as an operator may type them.
TEST(CsvExport, WritesTheShownRangeAsSpreadsheetsReadItByteForByte)
{
    JournalFolder journal;
    journal.save({
        finishedRun("a", localTime(13, 9, 15), 50, "10000", "10010", "3873,59", "3253,82",
                    {"ЦЕНТР", "Киоск; вокзал", "\"Вечерка\""}),
        finishedRun("b", localTime(14, 21, 40), 95, "20000", "19950", "7727,81", "6491,36", {"Склад\nзапас"}),
    });
    auto window = historyOf(journal.file());
    const QString path = journal.path() + QStringLiteral("/week.csv");
    window->exportCsv(path);

    // A job of one session: its row has the figures of the table's line.
    const QList<QStringList> shown = runsShown(*window);
    // The counted and accounted figures are taken from the table itself, so the file is checked
    // for agreeing with the window. Positions 4 to 7 run from the counted copies to square metres,
    // 13 to 18 from good copies to stops.
    const auto counted = [&](int row) { return shown[row].mid(4, 4).join(u';').toUtf8(); };
    const auto accounted = [&](int row) { return shown[row].mid(13, 6).join(u';').toUtf8(); };
    // The file opens with the UTF-8 byte order mark, separates fields by semicolons and ends rows
    // with CR LF. Two columns, job and session number, come before those of the table. A field
    // holding a semicolon, quotes or a line end is quoted, with inner quotes doubled and the line
    // end kept as a bare LF. The three semicolons after the destinations enclose the empty name
    // and order number.
    const QByteArray expected = "\xEF\xBB\xBF"
                                "Задание;Сеанс;Дата;Начало;Длительность;Тираж;Отсчитано;Разница;Пог. м;Кв. м;"
                                "Формат, см;Окончание;Направления;Название;Заказ;Годные;Годные, кв. м;Отходы;"
                                "Отходы, кв. м;Отходы, %;Простои\r\n"
                                "1;1;13.01.2026;09:15;0:50:00;10000;" + counted(1) + ";84;оператор;"
                                "\"ЦЕНТР, Киоск; вокзал, \"\"Вечерка\"\"\";;;" + accounted(1) + "\r\n"
                                "2;1;14.01.2026;21:40;1:35:00;20000;" + counted(2) + ";84;оператор;\"Склад\nзапас\";;;"
                                + accounted(2) + "\r\n";
    EXPECT_EQ(readBytes(path).toStdString(), expected.toStdString());
}

TEST(CsvExport, AFolderThatCannotBeWrittenGivesAMessageAndLeavesTheOldFile)
{
    JournalFolder journal;
    journal.save(weekOfRuns());
    auto window = historyOf(journal.file());

    const QString missing = journal.path() + QStringLiteral("/no-such-folder/week.csv");
    // exportCsv reports failure by throwing, and failureOf turns that into the text compared
    // below.
    const QString message = failureOf([&] { window->exportCsv(missing); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("Журнал не сохранен в %1: ").arg(missing))) << message.toStdString();

    // A file the operator keeps, in a folder that no longer takes new files.
    ScratchTmpfs disk(64 * 1024);
    if (!disk.isMounted())
        GTEST_SKIP() << "no tmpfs to make read-only: " << disk.failure().toStdString();
    // The file is put there while the disk still takes writes; after the remount, the export must
    // fail and leave these bytes alone.
    const QString kept = disk.path() + QStringLiteral("/week.csv");
    writeBytes(kept, "kept\r\n");
    ASSERT_TRUE(disk.remountReadOnly());
    EXPECT_FALSE(failureOf([&] { window->exportCsv(kept); }).isEmpty());
    EXPECT_EQ(readBytes(kept), "kept\r\n");
}

namespace {


// The week's runs, the first of them carried on after a lost device in a second session.
QList<RunRecord> weekWithAJobInTwoSessions()
{
    // The first run ends at 10:05 and its second session starts at 10:20. Put in at index 1, the
    // new record moves the later runs along, so the last run of the week is at index 3, where the
    // tests give it a timeline.
    QList<RunRecord> runs = weekOfRuns();
    runs.insert(1, continuedRun(runs[0], "a2", localTime(13, 10, 20), 12, 340, SessionEnd::DeviceLost));
    return runs;
}

// The report says what the window shows: its totals, and the job with its sessions.
void expectShiftReport(const QString &path, JournalWindow &window)
{
    const QByteArray bytes = readBytes(path);
    ASSERT_GT(bytes.size(), 1000);
    EXPECT_TRUE(bytes.startsWith("%PDF-")) << bytes.left(20).toStdString();
    // Returns instead of skipping, so a computer without the tool still has the checks above
    // counted as passed.
    if (!canReadPdfText()) {
        std::printf("pdftotext (poppler-utils) not installed: the report's text is not checked\n");
        return;
    }
    const QString text = pdfTextOf(path);
    // The job of two sessions lasts from 09:15 to 10:32, which is 1:17:00 with the pause included;
    // its first session alone is 0:50:00. Three jobs make four sessions because of it.
    const QStringList expected = {"Сменный отчет: журнал тиражей", "Машина: Ротация 2",
                                  "Смены с 08:00 09.01.2026 по 08:00 16.01.2026", "Составлен 10:00 15.01.2026",
                                  totalsShown(window), "Итого: тиражей 3, сеансов 4;", "Окончание", "└ 13.01.2026",
                                  "потеря связи", "0:50:00", "1:17:00", "ЦЕНТР, СЕВЕР", "20:00–08:00", "Сеансов",
                                  "Скорость, экз./ч", "Экземпляры, экз.", "Время, ч:мин",
                                  "Тираж 1200, начат 08:05 15.01.2026"};
    for (const QString &line : expected)
        EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\n---\n" << text.toStdString();
}

} // namespace

TEST(ShiftReport, IsWrittenAsAPdfWithTheTableTotalsAndChart)
{
    JournalFolder journal;
    const QList<RunRecord> runs = weekWithAJobInTwoSessions();
    // Timelines go with runs by position: three empty ones, then one for the last run, whose chart
    // the window shows on opening.
    journal.save(runs, {{}, {}, {}, steadyTimeline(runs[3].startedAt, 5, 100, 250)});
    auto window = historyOf(journal.file());
    const QString path = journal.path() + QStringLiteral("/report.pdf");
    window->writeReport(path);
    expectShiftReport(path, *window);
}

TEST(ShiftReport, PrintsTheSameReportOnThePrinterGiven)
{
    JournalFolder journal;
    const QList<RunRecord> runs = weekWithAJobInTwoSessions();
    journal.save(runs, {{}, {}, {}, steadyTimeline(runs[3].startedAt, 5, 100, 250)});
    auto window = historyOf(journal.file());
    QPrinter printer(QPrinter::HighResolution);
    // Set up as the print dialog is offered it: A4 across.
    printer.setPageLayout(shiftReportPageLayout());
    // The printer writes to a file here, so the same text check serves for the printed report.
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString path = journal.path() + QStringLiteral("/printed.pdf");
    printer.setOutputFileName(path);
    window->print(printer);
    expectShiftReport(path, *window);
}

// A job name of 89 characters and an order number pasted with a line break in it: every
// column stays on the page, the long texts shortened in their cells, and the order number
// stays on its own row.
TEST(ShiftReport, LongTextsStayInTheirCellsAndEveryColumnOnThePage)
{
    JournalFolder journal;
    RunRecord run = finishedRun("long", localTime(14, 9, 0), 60, "1000", "1000", "387,40", "325,42", {"ЦЕНТР"});
    run.jobName = QStringLiteral("Вечерний город: специальный выпуск к юбилею типографии, приложение и вкладка на 128 полос");
    // Guards the length that this test is about, should the text be edited.
    ASSERT_EQ(run.jobName.size(), 89);
    run.orderNumber = QStringLiteral("А-17\nБ-2");
    // A second run gives the row below, against which the height of the first row's order number
    // is measured.
    RunRecord next = finishedRun("next", localTime(14, 11, 0), 60, "500", "500", "193,70", "162,71", {"ЮГ"});
    next.orderNumber = QStringLiteral("В-3");
    journal.save({run, next});
    auto window = historyOf(journal.file());
    const QString path = journal.path() + QStringLiteral("/report.pdf");
    window->writeReport(path);
    if (!canReadPdfText())
        GTEST_SKIP() << "pdftotext (poppler-utils) not installed: the report's text is not checked";
    QList<double> pageWidths;
    const QList<PdfWord> words = pdfWordsOf(path, &pageWidths);
    ASSERT_FALSE(words.isEmpty());
    // The right margin is 12 mm, turned into the points in which the words' positions are given.
    // One point of tolerance is allowed in the comparison below.
    const double rightMargin = pageWidths.first() - 12 * pointsPerMillimetre;
    QStringList firstPage;
    for (const PdfWord &word : words) {
        EXPECT_LE(word.xMax, rightMargin + 1) << word.text.toStdString() << " leaves the page";
        if (word.page == 1)
            firstPage << word.text;
    }
    // Words are split at spaces, so a caption of several words is looked for by its first one: the
    // comma belongs to it in "Отходы, кв. м".
    for (const char *caption : {"Годные", "Отходы,", "Простои", "Заказ", "Название"})
        EXPECT_TRUE(firstPage.contains(QString::fromUtf8(caption))) << caption;
    // Gives the first word with this text, or an empty one when there is none. The ASSERT lines
    // below rely on that to stop before positions of a word that was not found are compared.
    const auto wordAt = [&](const char *text) {
        const auto found = std::find_if(words.cbegin(), words.cend(),
                                        [&](const PdfWord &word) { return word.text == QString::fromUtf8(text); });
        return found == words.cend() ? PdfWord{} : *found;
    };
    const PdfWord before = wordAt("А-17");
    const PdfWord after = wordAt("Б-2");
    const PdfWord nextRow = wordAt("В-3");
    ASSERT_FALSE(before.text.isEmpty());
    ASSERT_FALSE(after.text.isEmpty()) << "the order number is shortened away";
    ASSERT_FALSE(nextRow.text.isEmpty());
    // The line break is to be drawn like a space: both halves have the same top edge, and the
    // second stands to the right of the first.
    EXPECT_NEAR(after.yMin, before.yMin, 0.5) << "the order number is drawn on one line";
    EXPECT_GT(after.xMin, before.xMax);
    EXPECT_LE(after.yMax, nextRow.yMin + 0.5) << "the order number runs into the next row";
}

TEST(ShiftReport, ALongRangeRunsOnOverPages)
{
    JournalFolder journal;
    QList<RunRecord> runs;
    // Twenty runs a day from the 9th to the 14th, one each half hour from 08:00 to 17:30. Run 119,
    // for example, starts at 17:30 on the 14th. At 25 minutes each they do not overlap, and all
    // lie in the range the window opens on.
    for (int i = 0; i < 120; ++i)
        runs << finishedRun(QString::number(i), localTime(9 + i / 20, 8 + i % 20 / 2, i % 2 * 30), 25, "1000",
                            "1000", "387,36", "325,38", {"ЦЕНТР"});
    journal.save(runs);
    auto window = historyOf(journal.file());
    const QString path = journal.path() + QStringLiteral("/report.pdf");
    window->writeReport(path);
    const QByteArray bytes = readBytes(path);
    // The search for a page also matches the "/Type /Pages" entries of the page tree, so those are
    // taken off the count.
    EXPECT_GE(bytes.count("/Type /Page") - bytes.count("/Type /Pages"), 3);
    if (canReadPdfText()) {
        const QString text = pdfTextOf(path);
        EXPECT_TRUE(text.contains(totalsShown(*window))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Итого: тиражей 120, сеансов 120;"))) << text.toStdString();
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
    // PostgreSQL clients take a host that begins with a slash as the folder of a Unix socket.
    // Nothing listens in this one, so the connection fails without any network.
    server.host = journal.path();
    server.database = QStringLiteral("presses");
    server.user = QStringLiteral("dravo");
    server.passwordFile = passwordFile;
    server.sslMode = QStringLiteral("disable");
    settings.server = server;
    auto window = historyOf(journal.file(), settings);
    // With a server set, the window still opens on this press's own journal: the header and three
    // runs.
    EXPECT_EQ(runsShown(*window).size(), 4);

    QComboBox &presses = control<QComboBox>(*window, "pressChoice");
    EXPECT_EQ(presses.currentText(), "эта машина");
    // The choice itself sends the request. The message is waited for by its beginning, since
    // another text may stand there while the server is being tried.
    presses.setCurrentIndex(presses.findText(QStringLiteral("все машины")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return messageShown(*window).startsWith(QStringLiteral("Общий журнал: ")); }, 10000))
        << messageShown(*window).toStdString();
    EXPECT_TRUE(messageShown(*window).endsWith(QStringLiteral("Журнал этой машины доступен: выберите «эта машина».")));
    // The table for all presses has one more column in front, the press, and no rows are left over
    // from the local journal.
    EXPECT_EQ(runsShown(*window), (QList<QStringList>{QStringList{"Машина"} + localHeader}));

    // Going back reads the local file again, and the server's message must not stay behind.
    presses.setCurrentIndex(presses.findText(QStringLiteral("эта машина")));
    waitUntilRead(*window);
    EXPECT_EQ(runsShown(*window).size(), 4);
    EXPECT_EQ(messageShown(*window), "");
}

// One job of 1,000 copies stopped by the mode button, a lost device and the program's
// close, and a job after it: one line for the job with its three sessions under it.
TEST(HistoryJobs, AJobCarriedOnAcrossSessionsIsOneLineWithItsSessionsAndHowEachEnded)
{
    JournalFolder journal;
    RunRecord first = finishedRun("j1", localTime(14, 9, 0), 20, "1000", "300", "116,21", "97,62", {"ЦЕНТР"});
    // Each continued run is built from the session before it, and the three copy numbers add up to
    // the order: 300 + 250 + 450 = 1000.
    const RunRecord second = continuedRun(first, "j2", localTime(14, 9, 30), 15, 250, SessionEnd::DeviceLost);
    const RunRecord third = continuedRun(second, "j3", localTime(14, 10, 0), 30, 450, SessionEnd::ProgramClosed);
    RunRecord next = finishedRun("n", localTime(14, 11, 0), 10, "500", "500", "193,68", "162,69", {"ЮГ"});
    // The counter goes on from 1000 to 1500 for the next job, whose session is left open and is
    // therefore shown as still running.
    next.countAtStart = "1000";
    next.countAtEnd = "1500";
    next.end = SessionEnd::Open;
    journal.save({first, second, third, next});
    auto window = historyOf(journal.file());

    const QList<QStringList> shown = runsShown(*window);
    // The job's line takes its ending from its last session and its length from the first start to
    // the last end: 09:00 to 10:30 is 1:30:00, although the sessions themselves add up to 65
    // minutes. Session lines leave the ordered run, format and destinations empty, as these belong
    // to the job.
    const QList<QStringList> expected = {
        {"Дата", "Начало", "Длительность", "Тираж", "Формат, см", "Окончание", "Направления"},
        {"14.01.2026", "09:00", "1:30:00", "1000", "84", "закрытие программы", "ЦЕНТР"},
        {"   └ 14.01.2026", "09:00", "0:20:00", "", "", "оператор", ""},
        {"   └ 14.01.2026", "09:30", "0:15:00", "", "", "потеря связи", ""},
        {"   └ 14.01.2026", "10:00", "0:30:00", "", "", "закрытие программы", ""},
        {"14.01.2026", "11:00", "0:10:00", "500", "84", "идет", "ЮГ"},
    };
    EXPECT_EQ(withoutColumns(shown, countedCaptions + jobCaptions), expected);
    ASSERT_EQ(shown.size(), expected.size());
    // Row 1 is the job, rows 2 to 4 its sessions, and row 5 the next job.
    EXPECT_EQ(countedShown(shown[1]), countedShown(shown[2]) + countedShown(shown[3]) + countedShown(shown[4]));
    // Every copy once: the sessions, never the job's line as well.
    EXPECT_TRUE(totalsShown(*window).startsWith(
        QStringLiteral("Итого: тиражей 2, сеансов 4; отсчитано %1 экз.;").arg(countedShown(shown[1]) + countedShown(shown[5]))))
        << totalsShown(*window).toStdString();
    const QList<QStringList> shifts = shiftsShown(*window);
    // The header and one shift: all four sessions start between 08:00 and 20:00 on the same day.
    ASSERT_EQ(shifts.size(), 2);
    EXPECT_EQ(shifts[1].mid(2, 3), (QStringList{"2", "4", QString::number(countedShown(shown[1]) + countedShown(shown[5]))}));

    // The CSV file has a row per session, under the job's number.
    const QString path = journal.path() + QStringLiteral("/jobs.csv");
    window->exportCsv(path);
    // The first three bytes are the byte order mark. Since the file ends with a line end, the
    // split leaves an empty last piece, which the loop below drops together with the header.
    const QList<QByteArray> lines = readBytes(path).mid(3).split('\n');
    QStringList numbersAndEnds;
    qint64 counted = 0;
    for (const QByteArray &line : lines.mid(1, lines.size() - 2)) {
        // Takes off the CR left by the split. Splitting plainly at semicolons works because no
        // field in this journal holds a semicolon or needs quoting.
        const QStringList fields = QString::fromUtf8(line.chopped(1)).split(u';');
        // With the two number columns in front, field 6 is the counted copies and field 11 the
        // ending.
        numbersAndEnds << fields.mid(0, 2).join(u'.') + u' ' + fields[11];
        counted += integerOf(fields[6]).value_or(-1);
    }
    EXPECT_EQ(numbersAndEnds, (QStringList{"1.1 оператор", "1.2 потеря связи", "1.3 закрытие программы", "2.1 идет"}));
    // Adding up the session rows gives the same copies as the two job lines in the window, so the
    // file does not list a job's sum as a row of its own.
    EXPECT_EQ(counted, countedShown(shown[1]) + countedShown(shown[5]));
}

TEST(HistoryChart, AJobShowsItsSessionsOneAfterAnotherAndASessionItsOwn)
{
    JournalFolder journal;
    const RunRecord first = finishedRun("j1", localTime(14, 9, 0), 5, "1000", "500", "193,68", "162,69");
    const RunRecord second = continuedRun(first, "j2", localTime(14, 9, 30), 5, 500, SessionEnd::Operator);
    const QList<CountSample> before = steadyTimeline(first.startedAt, 4, 100, 150);
    QList<CountSample> after = steadyTimeline(second.startedAt, 3, 100, 200);
    // The second session's count carries on from the 500 copies of the first, so its points are
    // 500, 700 and 900.
    for (CountSample &sample : after)
        sample.count += 500;
    journal.save({first, second}, {before, after});
    auto window = historyOf(journal.file());

    const RunChartView &chart = control<RunChartView>(*window, "runChart");
    EXPECT_EQ(chart.content().title, "Тираж 1000, начат 09:00 14.01.2026, сеансов 2");
    EXPECT_EQ(chart.content().samples, before + after);
    // The first session has four points, at indexes 0 to 3, so the second begins at index 4. The
    // start of the first session is not listed.
    EXPECT_EQ(chart.content().sessionStarts, QList<int>{4});

    // Row 0 is the job and rows 1 and 2 are its sessions, so this chooses the second session. Its
    // chart has its own points alone and no session starts marked.
    control<QTableView>(*window, "runsTable").selectRow(2);
    waitUntilRead(*window);
    EXPECT_EQ(chart.content().title, "Тираж 1000, сеанс 2 из 2, начат 09:30 14.01.2026");
    EXPECT_EQ(chart.content().samples, after);
    EXPECT_EQ(chart.content().sessionStarts, QList<int>());
}

namespace {

// Another program holding the journal file to itself, until it lets go: a reader waits.
class ExclusiveHold
{
public:
    // In SQLite's exclusive locking mode the lock taken by a transaction is kept after the commit,
    // until the connection closes. The chain stops at the first step that fails and leaves held
    // false, so a test must check it before relying on the lock.
    explicit ExclusiveHold(const QString &file)
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("hold"));
        m_db.setDatabaseName(file);
        held = m_db.open() && QSqlQuery(m_db).exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"))
            && QSqlQuery(m_db).exec(QStringLiteral("BEGIN EXCLUSIVE")) && QSqlQuery(m_db).exec(QStringLiteral("COMMIT"));
    }
    ~ExclusiveHold() { release(); }
    // May be called early by a test and again by the destructor; the second call finds no valid
    // connection and does nothing.
    void release()
    {
        if (!m_db.isValid())
            return;
        m_db.close();
        // The member is a handle to the connection too, so it is emptied before the connection is
        // removed by name.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("hold"));
    }

    bool held = false;

private:
    QSqlDatabase m_db;
};

} // namespace

// The file held by another program: a read on the window's thread would stop the window
// until the lock's time-out and then show an error.
TEST(HistoryReading, ThePressesJournalIsReadOffTheWindowsThreadWhichSaysSoMeanwhile)
{
    JournalFolder journal;
    journal.save(weekOfRuns());
    auto window = historyOf(journal.file());
    // Narrowed to one day with one run, so that the old rows (two with the header) can be told
    // from the week's four.
    showDays(*window, QDate(2026, 1, 14), QDate(2026, 1, 14));
    ASSERT_EQ(runsShown(*window).size(), 2);

    ExclusiveHold hold(journal.file());
    ASSERT_TRUE(hold.held);
    // The dates and the button are worked by hand here: showDays would wait for an answer that
    // cannot come while the file is held.
    control<QDateEdit>(*window, "fromDate").setDate(QDate(2026, 1, 9));
    control<QDateEdit>(*window, "toDate").setDate(QDate(2026, 1, 15));
    control<QPushButton>(*window, "showButton").click();
    // Checked straight after the click with no event loop run in between, so the click must have
    // returned without waiting for the file.
    EXPECT_TRUE(window->isReading());
    EXPECT_EQ(messageShown(*window), "Чтение журнала…");
    // What was shown stays until the answer comes.
    EXPECT_EQ(runsShown(*window).size(), 2);
    // The waiting read can now go through and bring the whole week.
    hold.release();

    waitUntilRead(*window);
    EXPECT_EQ(messageShown(*window), "");
    EXPECT_EQ(runsShown(*window).size(), 4);
}

// Requests made while a read is held up: one superseded while it is read, one dropped when
// the window turns to the other journal. The last request's answer comes after theirs
// would, so none can come later.
TEST(HistoryReading, OnlyTheLatestRequestIsAnswered)
{
    JournalFolder journal;
    const QList<RunRecord> runs = weekOfRuns();
    const QList<CountSample> first = steadyTimeline(runs[0].startedAt, 5, 100, 250);
    const QList<CountSample> last = steadyTimeline(runs[2].startedAt, 3, 100, 250);
    journal.save(runs, {first, {}, last});
    // The reader is given a way to make its history, not a finished one, so the journal is opened
    // when the reader asks for it.
    HistoryReader reader(QStringLiteral("test-history"),
                         [file = journal.file()] { return std::make_unique<LocalHistory>(file); }, nullptr);
    QSignalSpy runsAnswers(&reader, &HistoryReader::runsRead);
    QSignalSpy samplesAnswers(&reader, &HistoryReader::samplesRead);

    ExclusiveHold hold(journal.file());
    ASSERT_TRUE(hold.held);
    // The order of these four calls is the test: the request for runs is dropped by the next call,
    // and the first request for samples is replaced by the second before the file is let go.
    reader.readRuns(localTime(9, 8, 0), localTime(16, 8, 0), ShiftCalendar(historySettings().shiftStarts));
    reader.dropAnswers();
    reader.readSamples({runs[0].id});
    reader.readSamples({runs[2].id});
    hold.release();

    ASSERT_TRUE(QTest::qWaitFor([&] { return !samplesAnswers.isEmpty(); }, 10000));
    ASSERT_EQ(samplesAnswers.size(), 1);
    // The first run's timeline has five points and the last one's three, so the answer shows which
    // request it belongs to.
    EXPECT_EQ(samplesAnswers.first().first().value<SamplesRead>().samples, last);
    EXPECT_EQ(runsAnswers.size(), 0);
}

TEST(HistoryStops, TheChosenJobsStopsAreGivenAReasonAndTheReportAddsThemUpByReason)
{
    JournalFolder journal;
    RunRecord run = finishedRun("a", localTime(14, 9, 0), 60, "1000", "1000", "387,40", "325,42", {"ЦЕНТР"});
    run.wasteCopies = 100;
    // In hundredths of a square metre: 3254 is 32,54.
    run.wasteSquareHundredths = 3254;
    run.stops = {{localTime(14, 9, 10), localTime(14, 9, 15), {}},
                 {localTime(14, 9, 30), localTime(14, 9, 32), QStringLiteral("обрыв ленты")}};
    // The sum of the two stops above, five and two minutes.
    run.stoppedSeconds = 7 * 60;
    journal.save({run});
    struct Given
    {
        QString runId;
        QDateTime started;
        QString reason;
    };
    QList<Given> given;
    // The function given for reasons notes each call in a list, so the test sees what the window
    // passes on without anything being saved.
    JournalWindow window(nullptr, journal.file(), historySettings(), historyClock(),
                         [&](const QString &runId, const QDateTime &started, const QString &reason) {
                             given << Given{runId, started, reason};
                         });
    window.show();
    waitUntilRead(window);

    auto &stops = control<QTableWidget>(window, "stopsTable");
    ASSERT_EQ(stops.rowCount(), 2);
    EXPECT_EQ(stops.item(0, 2)->text(), QStringLiteral("0:05:00"));
    auto *reason = qobject_cast<QComboBox *>(stops.cellWidget(0, 3));
    ASSERT_NE(reason, nullptr);
    EXPECT_EQ(reason->currentText(), QString());
    reason->setCurrentIndex(reason->findText(QStringLiteral("ожидание")));
    // QComboBox sends activated for a user's choice but not for setCurrentIndex, so the test sends
    // it itself.
    emit reason->activated(reason->currentIndex());
    ASSERT_EQ(given.size(), 1);
    // The stop is named by its run's id and its own start, which is 09:10 for the first row.
    EXPECT_EQ(given.first().runId, QStringLiteral("a"));
    EXPECT_EQ(given.first().started, localTime(14, 9, 10));
    EXPECT_EQ(given.first().reason, QStringLiteral("ожидание"));
    // Of 1000 copies 100 are waste, which is 10,0 %, and 325,42 - 32,54 = 292,88 square metres are
    // good. The hour less seven minutes of stops leaves 0:53:00 of work.
    EXPECT_EQ(control<QLabel>(window, "accountingTotals").text(),
              QStringLiteral("Годные 900 экз., 292,88 кв. м; отходы 100 экз. (10,0 %), 32,54 кв. м; работа 0:53:00,"
                             " простои 0:07:00"));

    const QString path = journal.path() + QStringLiteral("/report.pdf");
    window.writeReport(path);
    if (!canReadPdfText())
        GTEST_SKIP() << "pdftotext (poppler-utils) not installed: the report's text is not checked";
    const QString text = pdfTextOf(path);
    EXPECT_TRUE(text.contains(QStringLiteral("Простои по причинам"))) << text.toStdString();
    // The longest first.
    QStringList byReason;
    // Takes the text after the heading and keeps the lines with a duration in them; simplified
    // closes up the gaps between columns. The reason just chosen must be there although the
    // callback saved nothing, so the window keeps it itself.
    for (const QString &line : text.section(QStringLiteral("Простои по причинам"), 1).split(u'\n'))
        if (line.contains(QStringLiteral(" 0:")))
            byReason << line.simplified();
    EXPECT_EQ(byReason, (QStringList{"ожидание 1 0:05:00", "обрыв ленты 1 0:02:00"})) << text.toStdString();
}

namespace {

// Whether a widget is shown whole inside the window, and inside the scrolled part of the
// view it sits in, if any.
bool shownWhole(QWidget &window, QWidget &widget)
{
    if (!widget.isVisibleTo(&window))
        return false;
    // The rectangle is in the window's own coordinates; a part cut off at the window's edge makes
    // the widget count as not whole.
    const QRect inWindow(widget.mapTo(&window, QPoint(0, 0)), widget.size());
    if (!window.rect().contains(inWindow))
        return false;
    // A cell scrolled out of a table can still lie within the window's rectangle, so each scroll
    // area around the widget is checked as well. The search starts at the parent, so a table asked
    // about is not measured against its own viewport.
    for (QWidget *parent = widget.parentWidget(); parent && parent != &window; parent = parent->parentWidget()) {
        if (auto *view = qobject_cast<QAbstractScrollArea *>(parent)) {
            const QRect inViewport(widget.mapTo(view->viewport(), QPoint(0, 0)), widget.size());
            if (!view->viewport()->rect().contains(inViewport))
                return false;
        }
    }
    return true;
}

} // namespace

// The history on a 1280 × 1024 screen, title bar and task bar taken off: every control
// whole in the window, the stops panel several rows high with its reasons in sight, and a
// reason's list as wide as its longest reason. On a 1024 × 768 screen it fits too.
TEST(HistoryWindow, OpensWholeAndUsableOnA1280By1024Screen)
{
    JournalFolder journal;
    RunRecord run = finishedRun("a", localTime(14, 9, 0), 60, "1000", "1000", "387,40", "325,42", {"ЦЕНТР"});
    // Four stops of five minutes, from 09:10 to 09:45 at ten-minute steps, which makes the 20
    // minutes set below.
    for (int i = 0; i < 4; ++i)
        run.stops << PressStop{localTime(14, 9, 10 + 10 * i), localTime(14, 9, 15 + 10 * i), {}};
    run.stoppedSeconds = 20 * 60;
    journal.save({run});
    JournalWindow window(nullptr, journal.file(), historySettings(), historyClock(),
                         [](const QString &, const QDateTime &, const QString &) {});
    window.show();
    waitUntilRead(window);

    // 60 pixels of height are taken off for the title bar and the task bar.
    const QSize smallScreen(1024, 768 - 60);
    EXPECT_LE(window.minimumSizeHint().width(), smallScreen.width()) << window.minimumSizeHint().width();
    EXPECT_LE(window.minimumSizeHint().height(), smallScreen.height()) << window.minimumSizeHint().height();
    const char *const named[] = {"fromDate", "toDate", "showButton", "csvButton", "pdfButton", "printButton",
                                 "packingButton", "runsTable", "rangeTotals", "accountingTotals", "shiftTotals",
                                 "runChart", "stopsCaption", "stopsTable"};
    for (const QSize screen : {QSize(1280, 1024 - 60), smallScreen}) {
        SCOPED_TRACE(std::to_string(screen.width()) + " x " + std::to_string(screen.height()));
        window.resize(screen);
        // Lets the layout settle, since the positions read below would otherwise be those of the
        // previous size.
        QCoreApplication::processEvents();
        // A window does not shrink below its minimum size, so a layout that needs more room shows
        // up here.
        EXPECT_EQ(window.size(), screen);
        for (const char *name : named)
            EXPECT_TRUE(shownWhole(window, control<QWidget>(window, name))) << name;
    }

    window.resize(1280, 1024 - 60);
    QCoreApplication::processEvents();
    auto &stops = control<QTableWidget>(window, "stopsTable");
    ASSERT_EQ(stops.rowCount(), 4);
    // Three of the four stops must be in sight without scrolling; the fourth need not be.
    for (int row = 0; row < 3; ++row) {
        auto *reason = qobject_cast<QComboBox *>(stops.cellWidget(row, 3));
        ASSERT_NE(reason, nullptr);
        EXPECT_TRUE(shownWhole(window, *reason)) << "the reason of stop " << row + 1;
    }
    auto *reason = qobject_cast<QComboBox *>(stops.cellWidget(0, 3));
    reason->showPopup();
    QCoreApplication::processEvents();
    QAbstractItemView &list = *reason->view();
    for (int item = 0; item < reason->count(); ++item) {
        const QString text = reason->itemText(item);
        // The width compared is that of the list's visible part, so a scroll bar or frame is not
        // counted as room for the text.
        EXPECT_GE(list.viewport()->width(), list.fontMetrics().horizontalAdvance(text)) << text.toStdString();
    }
    reason->hidePopup();
}

} // namespace dravo
