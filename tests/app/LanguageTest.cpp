// The program in English beside Russian: the windows and the figures speak the system's
// language, while the files other programs read (the CSV file, the journal) are the same
// bytes in either.
#include "app/QtTranslations.h"
#include "controls/Selector.h"
#include "controls/TextField.h"
#include "counting/CounterChannel.h"
#include "history/HistoryFixture.h"
#include "history/JournalWindow.h"
#include "journal/JournalDatabase.h"
#include "operator/OperatorGuide.h"
#include "operator/StatusLine.h"
#include "support/ScratchFiles.h"
#include "testkit/ProgramHarness.h"
#include "textconv/FigureText.h"
#include "textconv/Wording.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace dravo {

namespace {

// Runs the history window and the whole program under a chosen language and searches what they
// show for Cyrillic letters, then checks that the CSV file and the journal do not change with the
// language. The locale is given explicitly, so the machine's own does not matter. A language holds
// as long as its ProgramLanguage object lives, so that object is made before the windows that
// should speak it and outlives them. The helpers gather texts from a window or rows from a journal
// file, and the tests compare or search those lists.
const QLocale english(QLocale::English, QLocale::UnitedStates);

// The destinations are Cyrillic, as data an English window must leave alone, and one holds a
// semicolon, the separator of the CSV file. One run ends above its ordered number and the other
// below it.
QList<RunRecord> twoRuns()
{
    return {
        finishedRun("a", localTime(13, 9, 15), 50, "10000", "10010", "3873,59", "3253,82", {"ЦЕНТР", "Киоск; вокзал"}),
        finishedRun("b", localTime(14, 21, 40), 95, "20000", "19950", "7727,81", "6491,36", {"Склад"}),
    };
}

// Waits until the window has finished reading, as its tables would otherwise be searched half
// filled. The fixed clock makes the same days show whenever the test runs. A function that returns
// a value cannot use ASSERT, so after a timeout the window is still handed back and the test goes
// on with a failure noted. It has no parent, so the pointer alone owns it.
std::unique_ptr<JournalWindow> historyOf(const QString &journalFile)
{
    auto window = std::make_unique<JournalWindow>(nullptr, journalFile, historySettings(), historyClock());
    window->show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isReading(); }, 10000)) << "the history still reads";
    return window;
}

// Every text the window shows: its title, labels, buttons, lists and its tables' headings
// and cells.
QStringList textsShown(const QWidget &window)
{
    QStringList texts = {window.windowTitle()};
    for (const QLabel *label : window.findChildren<QLabel *>())
        texts << label->text();
    for (const QAbstractButton *button : window.findChildren<QAbstractButton *>())
        texts << button->text();
    for (const QComboBox *list : window.findChildren<QComboBox *>()) {
        for (int i = 0; i < list->count(); ++i)
            texts << list->itemText(i);
    }
    for (const QAbstractItemView *view : window.findChildren<QAbstractItemView *>()) {
        for (const QStringList &row : shownTable(*view))
            texts << row;
    }
    return texts;
}

// Each table of a journal file, its rows in order, as text; the times of writing left out.
QStringList journalRows(const QString &file)
{
    QStringList rows;
    {
        // A connection name of its own keeps this apart from other connections to the journal. The
        // block around it ends the life of the database handle and the queries before
        // removeDatabase(), which Qt requires of a connection being removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("dump"));
        db.setDatabaseName(file);
        EXPECT_TRUE(db.open());
        // The creating SQL goes into the result too, so a difference in the schema is caught as
        // well as one in the rows. Indexes also appear here, but only tables are read further.
        QSqlQuery tables(QStringLiteral("SELECT name, sql FROM sqlite_master ORDER BY name"), db);
        QStringList names;
        while (tables.next()) {
            rows << tables.value(1).toString();
            if (tables.value(1).toString().startsWith(QLatin1String("CREATE TABLE")))
                names << tables.value(0).toString();
        }
        for (const QString &name : names) {
            // Without a fixed order SQLite promises none, and two equal journals could give
            // different lists.
            QSqlQuery query(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(name), db);
            while (query.next()) {
                // The table's name leads each row, so the same values in two tables are not taken
                // for one another.
                QStringList fields = {name};
                for (int i = 0; i < query.record().count(); ++i) {
                    // When a record was queued for the server is the clock's, not the language's.
                    if (query.record().fieldName(i) != QLatin1String("queued_utc"))
                        fields << query.value(i).toString();
                }
                rows << fields.join(u'|');
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("dump"));
    return rows;
}

const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));

// Every text the main window and what it holds show a person, shown now or on a click:
// titles, captions, tooltips, list items, field texts and the menus with their items.
QStringList everyText(const QWidget &window)
{
    QStringList texts = {window.windowTitle(), window.toolTip()};
    // The search goes through all descendants, hidden ones included. A dialog is therefore found
    // only once it has been made, which is why EnglishProgram creates them up front.
    for (const QWidget *widget : window.findChildren<QWidget *>()) {
        texts << widget->windowTitle() << widget->toolTip();
        if (const auto *label = qobject_cast<const QLabel *>(widget))
            texts << label->text();
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            texts << button->text();
        if (const auto *field = qobject_cast<const QLineEdit *>(widget))
            texts << field->text();
        if (const auto *list = qobject_cast<const QComboBox *>(widget)) {
            for (int i = 0; i < list->count(); ++i)
                texts << list->itemText(i);
        }
        if (const auto *menu = qobject_cast<const QMenu *>(widget))
            texts << menu->title();
    }
    // Actions are not widgets, so the loop above does not meet them and they need a search of
    // their own.
    for (const QAction *action : window.findChildren<QAction *>())
        texts << action->text() << action->toolTip();
    return texts;
}

// The texts among them in Russian.
QStringList russianAmong(const QStringList &texts)
{
    QStringList russian;
    for (const QString &text : texts) {
        if (text.contains(cyrillic))
            russian << text;
    }
    return russian;
}

// The program on an English system with Latin destinations and job, its dialogs made.
class EnglishProgram
{
public:
    explicit EnglishProgram(bool withDevice)
    {
        // The data files are written before the start, so that the program finds them when it
        // comes up. Their names are Latin: any Cyrillic letter found later is then the program's
        // own text and needs no exception.
        app.writeDataFile("lastparams.ini", "-1\r\n1000\r\n1\r\n-1\r\n0\r\n0\r\n");
        app.writeDataFile("arrow.ini", "NORTH\r\nSOUTH\r\n");
        app.writeDataFile("dravo.ini", "[job]\nname=Evening News\norder=A-17\n");
        // Without the link, COM1 leads nowhere, which is the state the missing port test needs.
        if (withDevice)
            app.linkCom1ToDevice();
        app.start();
        app.window().createDialogs();
        app.destinationSelector(1).choose(0);
        app.quantityField(1).write(QStringLiteral("300"));
    }

    // Must stay declared before the harness. Members are built in this order and destroyed in
    // reverse, so the language is in force before the program exists and until after it is gone.
    const ProgramLanguage language{english};
    ProgramHarness app;
};

} // namespace

TEST(Language, TheHistoryWindowSpeaksEnglishOnAnEnglishSystem)
{
    JournalFolder journal;
    // The runs are saved before the language is set, so the window reads a journal written without
    // it.
    journal.save(twoRuns());
    const ProgramLanguage language(english);
    auto window = historyOf(journal.file());

    EXPECT_EQ(window->windowTitle(), QStringLiteral("Run journal"));
    const QStringList header = shownTable(*window->findChild<QTableView *>(QStringLiteral("runsTable"))).first();
    EXPECT_EQ(header.mid(0, 4), (QStringList{"Date", "Start", "Duration", "Run"}));
    EXPECT_EQ(window->findChild<QAbstractButton *>(QStringLiteral("csvButton"))->text(), QStringLiteral("Save CSV…"));
    // Names the operators typed are theirs; every other text is English.
    const QStringList data = {"Ротация 2", "ЦЕНТР", "Киоск; вокзал", "Склад"};
    // Taken by value, because the operators' names are cut out of each text before it is searched.
    for (QString text : textsShown(*window)) {
        for (const QString &name : data)
            text.remove(name);
        EXPECT_FALSE(text.contains(cyrillic)) << text.toStdString();
    }
}

// In the last figure 45000 copies at 42000 an hour take 64.3 minutes, and 1 h 05 min is expected:
// the part of a minute is rounded up, not dropped.
TEST(Language, FiguresAreWrittenTheEnglishWayAndRussianOtherwise)
{
    const struct
    {
        QLocale system;
        const char *thousands;
        const char *metres;
        const char *share;
        const char *speed;
        const char *left;
    } cases[] = {
        {english, "12,400", "1234.56", "12.5", "42,000 copies/h", "1 h 05 min"},
        {QLocale(QLocale::Russian, QLocale::Russia), "12 400", "1234,56", "12,5", "42 000 экз/ч", "1 ч 05 мин"},
        // No translation into German: the program speaks Russian.
        {QLocale(QLocale::German, QLocale::Germany), "12 400", "1234,56", "12,5", "42 000 экз/ч", "1 ч 05 мин"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.system.name().toStdString());
        // Made anew in each pass and gone at its end, so no case inherits the language of the one
        // before.
        const ProgramLanguage language(c.system);
        EXPECT_EQ(groupedThousands(12400), QString::fromUtf8(c.thousands));
        EXPECT_EQ(hundredthsText(123456), QString::fromUtf8(c.metres));
        EXPECT_EQ(percentText(125, 1000), QString::fromUtf8(c.share));
        EXPECT_EQ(copiesPerHourText(42000), QString::fromUtf8(c.speed));
        EXPECT_EQ(timeLeftText(42000, 45000), QString::fromUtf8(c.left));
    }
    // Back to Russian once the language is gone.
    EXPECT_EQ(hundredthsText(123456), QStringLiteral("1234,56"));
}

TEST(Language, TheCsvFileAndTheJournalAreTheSameBytesInEnglish)
{
    // Each call has its own folder and sets the language before saving, so both the writing of the
    // journal and the export happen in that language. The results are plain copies, which stay
    // valid after the window and the folder are gone.
    const auto written = [](const QLocale &system) {
        JournalFolder journal;
        const ProgramLanguage language(system);
        journal.save(twoRuns());
        auto window = historyOf(journal.file());
        const QString path = journal.path() + QStringLiteral("/week.csv");
        window->exportCsv(path);
        return std::pair{readBytes(path), journalRows(journal.file())};
    };
    const auto [russianCsv, russianJournal] = written(QLocale(QLocale::Russian, QLocale::Russia));
    const auto [englishCsv, englishJournal] = written(english);
    // Guards the comparison below: two empty files would be equal too. The heading and the word
    // for the way a run ended show that the file holds Russian texts.
    EXPECT_TRUE(russianCsv.contains("Длительность;Тираж;Отсчитано;") && russianCsv.contains("оператор"));
    EXPECT_EQ(englishCsv.toStdString(), russianCsv.toStdString());
    EXPECT_FALSE(russianJournal.isEmpty());
    EXPECT_EQ(englishJournal, russianJournal);
}

TEST(Language, TheMainWindowCountingAJobSpeaksEnglish)
{
    EnglishProgram program(true);
    ProgramHarness &app = program.app;
    EXPECT_EQ(app.menuItem("Journalmenu").text(), QStringLiteral("Run journal"));
    app.clickMode();
    ASSERT_TRUE(app.port().isOpen()) << testing::PrintToString(app.errorBoxes());
    ASSERT_TRUE(app.sendUntilCount("ME1000\rEX150\r", "150"));
    // A doubtful reading and a restarted counter: messages of the status line.
    app.device().write("EX9z5\rEX120\r");
    // 120 is the reading sent after the doubtful one, so once it shows, both have been handled.
    // The count falls from 150, which is what makes the counter look restarted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.countField().text() == QLatin1String("120"); }, 5000));
    // An empty message would pass the search for Russian without testing anything.
    EXPECT_FALSE(app.statusLine().lastMessage().isEmpty());

    const QStringList texts = everyText(app.window());
    EXPECT_EQ(russianAmong(texts), QStringList());
    // Shows that the gathered list really holds the window's texts, and that the job's name and
    // order are set into an English sentence.
    EXPECT_TRUE(texts.contains(QStringLiteral("Job: \"Evening News\", order A-17"))) << texts.join(u'|').toStdString();
    EXPECT_EQ(app.errorBoxes(), QStringList());
}

// The guide names the buttons and menu items as the English window shows them.
TEST(Language, TheOperatorsGuideIsInEnglish)
{
    EnglishProgram program(false);
    ProgramHarness &app = program.app;
    app.helpItem().trigger();
    QApplication::processEvents();
    auto *guide = app.window().findChild<OperatorGuide *>(QStringLiteral("OperatorGuide"));
    // The guide is used right below, so the test has to end here if none was opened.
    ASSERT_NE(guide, nullptr);
    const QString text = guide->text();
    // Split into lines so that a failure prints only the Russian ones, not the whole guide.
    EXPECT_EQ(russianAmong(text.split(u'\n')), QStringList());
    for (const char *told : {"Zero", "Reset", "9600 bit/s, 8 data bits, no parity, 1 stop bit", "387.359 mm", "Left",
                             "Difference", "Continue the run", "Job…", "Big figures", "Signal", "Device…", "F5",
                             "Good from here", "On top of other windows"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(told))) << told;
}

TEST(Language, AMissingPortIsToldInEnglish)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "Wine gives COM1 a device of its own whatever it leads to: no missing port to meet";
#endif
    EnglishProgram program(false);
    ProgramHarness &app = program.app;
    // With nothing behind COM1 the attempt to count has to end in exactly one message and a port
    // that stays closed.
    app.clickMode();
    EXPECT_EQ(app.errorBoxes(), QStringList{QStringLiteral("An attempt to open a COM port that does not exist")});
    EXPECT_EQ(russianAmong({app.statusLine().text(), app.statusLine().lastMessage()}), QStringList());
    EXPECT_FALSE(app.port().isOpen());
}

// The journal keeps the metres as in Russian, a number behind them, whatever the language
// the counting was seen in.
TEST(Language, ACountSeenInEnglishIsJournaledAsInRussian)
{
    EnglishProgram program(true);
    ProgramHarness &app = program.app;
    app.clickMode();
    ASSERT_TRUE(app.port().isOpen()) << testing::PrintToString(app.errorBoxes());
    ASSERT_TRUE(app.sendUntilCount("ME1000\rEX320\r", "320"));
    // The second click ends the counting, and the program is then stopped before its journal file
    // is opened here.
    app.clickMode();
    app.stop();

    JournalDatabase journal(app.dataFolder().journalFile());
    ASSERT_TRUE(journal.openForReading());
    // The run carries the real time, so a day is allowed on either side; a test that passes
    // midnight still finds it.
    const QDateTime now = QDateTime::currentDateTime();
    const QList<RunRecord> listed = journal.runsStartedBetween(now.addDays(-1), now.addDays(1));
    ASSERT_EQ(listed.size(), 1);
    const RunRecord run = journal.record(listed.first().id);
    // The metres follow the ME figure, not the 320 copies: 1000 × 0.387359 = 387.359, written
    // 387,36. On a web 0.84 m wide that is 325.38 square metres. The comma is the point of the
    // test, since the window showed a decimal point.
    EXPECT_EQ(run.linearMetres, QStringLiteral("387,36"));
    EXPECT_EQ(run.squareMetres, QStringLiteral("325,38"));
    // The numbers are checked beside the texts, so a text that is right but was read back wrongly
    // is caught as well.
    EXPECT_EQ(run.numbers.linearHundredths, 38736);
    EXPECT_EQ(run.numbers.squareHundredths, 32538);
    EXPECT_EQ(run.countedLinearHundredths, 38736);
}

} // namespace dravo
