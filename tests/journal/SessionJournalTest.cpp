// Counting sessions of the whole program, counted through a pseudo-terminal, as the
// journal records them.
#include "controls/Selector.h"
#include "controls/TextField.h"
#include "counting/CounterChannel.h"
#include "journal/JournalDatabase.h"
#include "operator/StatusLine.h"
#include "support/QtPrinters.h"
#include "testkit/ProgramHarness.h"

#include <QAction>
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

namespace dravo {

namespace {

// Drives the whole program through its window and a pseudo-terminal, then compares what the
// journal file holds with what was counted. A typical test presses the mode button, writes EX and
// ME messages to the device, waits until the window shows the count, ends the session and reads
// the records back. The journal is checked after the program has stopped, when its last writes are
// done. The program's clock always gives this one instant, so start times compare exactly but
// cannot tell two sessions of one program apart. One test looks at the speed on the status line
// instead of the journal.
const QDateTime fixedNow(QDate(2026, 12, 16), QTime(14, 32, 5));

// The program with three destinations, a run of 1000 and COM1 on a pseudo-terminal.
class CountingProgram
{
public:
    // The data files and the COM1 link are made before start(), and so is the fixed clock, which
    // start() takes with the setup. The selector and the quantity field belong to the running
    // window, so they are filled after it. Row 1 thus holds 300 copies, the figure that the totals
    // in the tests rest on.
    CountingProgram()
    {
        app.writeDataFile("lastparams.ini", "-1\r\n1000\r\n1\r\n-1\r\n0\r\n0\r\n");
        app.writeDataFile("arrow.ini", "\xD6\xC5\xCD\xD2\xD0\r\n\xD1\xC5\xC2\xC5\xD0\r\n");
        app.linkCom1ToDevice();
        MainWindowSetup setup = app.setup();
        setup.clock = [] { return fixedNow; };
        app.start(setup);
        app.destinationSelector(1).choose(0);
        app.quantityField(1).write(QStringLiteral("300"));
    }

    // The records of the journal once the program has written everything and gone.
    QList<RunRecord> recordsAfterStop()
    {
        // Stopping first ends a session still counting, which is how the tests get a record closed
        // by the program's end. Calling this in mid-test would therefore change what is recorded.
        app.stop();
        JournalDatabase journal(app.dataFolder().journalFile());
        // A journal that cannot be opened gives an empty list, so the caller's check of the size
        // fails before it calls first().
        if (!journal.openForReading())
            return {};
        QList<RunRecord> records;
        // The listing supplies only the ids here, and each record is then read by its own id. A
        // day on either side of the fixed clock takes in every session these programs start.
        for (const RunRecord &listed : journal.runsStartedBetween(fixedNow.addDays(-1), fixedNow.addDays(1)))
            records << journal.record(listed.id);
        return records;
    }

    ProgramHarness app;
};

// Compares the counts as numbers, because as texts "150" would come before "77". It gives the
// order of the sessions only where the later one ended higher, as in the tests that call it.
QList<RunRecord> inOrderOfTheirEnds(QList<RunRecord> records)
{
    std::sort(records.begin(), records.end(),
              [](const RunRecord &a, const RunRecord &b) { return a.countAtEnd.toLongLong() < b.countAtEnd.toLongLong(); });
    return records;
}

} // namespace

TEST(SessionJournal, ASessionTheOperatorEndsIsRecordedAsTheWindowShowedIt)
{
    CountingProgram program;
    ProgramHarness &app = program.app;
    app.clickMode();
    ASSERT_TRUE(app.port().isOpen()) << testing::PrintToString(app.errorBoxes());
    ASSERT_TRUE(app.sendUntilCount("ME1000\rEX150\r", "150"));
    // A count that is no number: it must be told on the status line and make up the one device
    // error checked below. The wait for the message makes sure it has been dealt with before the
    // good count follows.
    app.device().write("EX?\r");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app.statusLine().lastMessage().isEmpty(); }, 5000));
    ASSERT_TRUE(app.sendUntilCount("EX320\r", "320"));
    app.clickMode();

    const QList<RunRecord> records = program.recordsAfterStop();
    ASSERT_EQ(records.size(), 1);
    const RunRecord &run = records.first();
    EXPECT_EQ(run.end, SessionEnd::Operator);
    EXPECT_EQ(run.portName, QStringLiteral("COM1"));
    // Only checked for being there, since the system picks the pseudo-terminal's path anew for
    // each run.
    EXPECT_FALSE(run.devicePath.isEmpty());
    EXPECT_EQ(run.runText, QStringLiteral("1000"));
    EXPECT_EQ(run.bundleSize, QStringLiteral("100"));
    EXPECT_EQ(run.format, QStringLiteral("84"));
    EXPECT_EQ(run.countAtStart, QStringLiteral("0"));
    EXPECT_EQ(run.countAtEnd, QStringLiteral("320"));
    // The device reported 1000 length units, which the window shows as 387,36 metres. Across 84 cm
    // that is 387,36 × 0,84 = 325,3824, shown as 325,38.
    EXPECT_EQ(run.linearMetres, QStringLiteral("387,36"));
    EXPECT_EQ(run.squareMetres, QStringLiteral("325,38"));
    EXPECT_EQ(run.remaining, QStringLiteral("680"));
    EXPECT_EQ(run.rows[0], (DestinationRowRecord{QStringLiteral("ЦЕНТР"), QStringLiteral("300"), true, 300}));
    EXPECT_EQ(run.rows[1], (DestinationRowRecord{QString(), QStringLiteral("0"), false, 0}));
    EXPECT_EQ(run.total, QStringLiteral("300"));
    // The count less the total of the rows: 320 − 300 = 20. The remaining copies are taken from
    // the run instead: 1000 − 320 = 680.
    EXPECT_EQ(run.difference, QStringLiteral("20"));
    // Metres and square metres are kept as whole hundredths, so 387,36 is 38736 and no rounding
    // error enters the comparison.
    EXPECT_EQ(run.numbers, (RunNumbers{1000, 100, 84, 0, 320, 38736, 32538, 680, 300, 20}))
        << "the numbers behind what the window showed";
    EXPECT_EQ(run.deviceErrors, 1);
    EXPECT_EQ(run.startedAt, fixedNow);
}

// Fields the operator left holding no number (here as an earlier journal or a damaged file
// would leave them) fail at every read of the counter: that is told once each, as the
// operator's, and the journal counts no error of the device's.
TEST(SessionJournal, FieldsTheOperatorLeftWrongAreToldOnceAndAreNoDeviceErrors)
{
    CountingProgram program;
    ProgramHarness &app = program.app;
    app.quantityField(1).write(QStringLiteral("1 000"));
    app.runField().write(QStringLiteral("12a"));
    // Boxes raised up to here are dropped, so the check for an empty list at the end speaks for
    // the counting alone.
    app.errorBoxes().clear();
    app.clickMode();
    ASSERT_TRUE(app.port().isOpen()) << testing::PrintToString(app.errorBoxes());
    // Twenty readings, 10 to 200, and each meets both wrong fields. The repeat count of ×1 below
    // shows that the nineteen later ones added nothing to either message.
    for (int count = 10; count <= 200; count += 10)
        ASSERT_TRUE(app.sendUntilCount(QStringLiteral("EX%1\r").arg(count).toLatin1(), QString::number(count)));
    app.clickMode();

    QStringList told;
    for (const StatusLine::Entry &entry : app.statusLine().lastMessages())
        told << QStringLiteral("%1 ×%2").arg(entry.message).arg(entry.repeats);
    EXPECT_EQ(told, (QStringList{QStringLiteral("Количество в строке 1: «1 000» — не число; исправьте в режиме «Готов» ×1"),
                                 QStringLiteral("Тираж: «12a» — не число; исправьте в режиме «Готов» ×1")}));
    EXPECT_EQ(app.errorBoxes(), QStringList());
    const QList<RunRecord> records = program.recordsAfterStop();
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records.first().deviceErrors, 0);
    EXPECT_EQ(records.first().countAtEnd, QStringLiteral("200"));
    // The text is recorded as it stood in the field while its number stays empty, so a reader can
    // tell "not a number" from zero. The count at the end keeps its number all the same: one bad
    // field does not blank the others.
    EXPECT_EQ(records.first().numbers.run, std::nullopt) << "no number behind «12a»";
    EXPECT_EQ(records.first().rows[0].quantity, QStringLiteral("1 000"));
    EXPECT_EQ(records.first().rows[0].quantityNumber, std::nullopt);
    EXPECT_EQ(records.first().numbers.countAtEnd, 200);
}

TEST(SessionJournal, HowASessionEndedIsRecorded)
{
    struct Ending
    {
        const char *name;
        // Brings the session to its end, after which recordsAfterStop() stops the program. An
        // ASSERT inside such a function leaves only that function, so the test goes on to the
        // checks of the record.
        std::function<void(ProgramHarness &)> end;
        SessionEnd expected;
    };
    const Ending endings[] = {
        {"the device is lost", [](ProgramHarness &app) {
             app.device().hangUp();
             ASSERT_TRUE(QTest::qWaitFor([&] { return app.statusLine().lastMessage().contains(QStringLiteral("потеряна")); }, 5000));
         }, SessionEnd::DeviceLost},
        {"the program is closed while counting", [](ProgramHarness &) {}, SessionEnd::ProgramClosed},
    };
    for (const Ending &ending : endings) {
        SCOPED_TRACE(ending.name);
        // A new program for each ending, with a journal of its own, so that exactly one record is
        // expected each time.
        CountingProgram program;
        program.app.clickMode();
        ASSERT_TRUE(program.app.sendUntilCount("EX77\r", "77"));
        ending.end(program.app);
        const QList<RunRecord> records = program.recordsAfterStop();
        ASSERT_EQ(records.size(), 1);
        EXPECT_EQ(records.first().end, ending.expected);
        EXPECT_EQ(records.first().countAtEnd, QStringLiteral("77"));
    }
}

TEST(SessionJournal, ACounterThatStartsAgainKeepsWhatWasCountedBeforeItAndIsToldOnce)
{
    CountingProgram program;
    ProgramHarness &app = program.app;
    app.clickMode();
    ASSERT_TRUE(app.port().isOpen()) << testing::PrintToString(app.errorBoxes());
    ASSERT_TRUE(app.sendUntilCount("ME1000\rEX100\r", "100"));
    ASSERT_TRUE(app.sendUntilCount("ME2000\rEX200\r", "200"));
    // The device starts again from nothing, both its figures.
    ASSERT_TRUE(app.sendUntilCount("ME100\rEX5\r", "5"));
    ASSERT_TRUE(app.sendUntilCount("ME300\rEX20\r", "20"));
    // The counts after the fall climb from 5 and stay far below 200, which marks a real restart. A
    // single low reading followed by a return to the old height is treated differently, as the
    // next test shows.
    ASSERT_TRUE(app.sendUntilCount("EX50\r", "50"));
    EXPECT_EQ(app.statusLine().lastMessage(), QStringLiteral("Счетчик начал заново: 200 → 5"));
    EXPECT_EQ(app.statusLine().repeats(), 1) << "told once";
    // Taken while the session is still on the window. The square metres follow from the metres as
    // shown: 116,21 × 0,84 = 97,6164 gives 97,62, where the unrounded 116,208 would give 97,61.
    const QStringList shownMetres = {app.linearMetresField().text(), app.squareMetresField().text()};
    app.clickMode();

    const QList<RunRecord> records = program.recordsAfterStop();
    ASSERT_EQ(records.size(), 1);
    const RunRecord &run = records.first();
    EXPECT_EQ(run.countAtEnd, QStringLiteral("50"));
    // 200 before the counter started again, 5 it had counted since when it said so, 45 after.
    EXPECT_EQ(run.countedCopies, 200 + 5 + 45);
    // 0,00 to 774,72 metres, then 38,74 to 116,21; across 84 cm, 0,00 to 650,76, then 32,54 to 97,62.
    EXPECT_EQ(shownMetres, (QStringList{QStringLiteral("116,21"), QStringLiteral("97,62")}));
    // The last part is the growth between two shown figures: 11621 − 3874 = 7747 for the metres
    // and 9762 − 3254 = 6508 for the square metres.
    EXPECT_EQ(run.countedLinearHundredths, 77472 + 3874 + 7747);
    EXPECT_EQ(run.countedSquareHundredths, 65076 + 3254 + 6508);
}

TEST(SessionJournal, OneCorruptedCountMessageAddsNothingAndIsToldOnce)
{
    CountingProgram program;
    ProgramHarness &app = program.app;
    app.clickMode();
    ASSERT_TRUE(app.port().isOpen()) << testing::PrintToString(app.errorBoxes());
    const auto count = [&](int copies) {
        return app.sendUntilCount("EX" + QByteArray::number(copies) + "\r", QString::number(copies));
    };
    for (int copies = 10; copies <= 4990; copies += 10)
        ASSERT_TRUE(count(copies));
    // EX4990 with one bit changed on the line: the window shows what came.
    ASSERT_TRUE(count(4980));
    // The next count is above 4990, so 4980 was no restart.
    for (int copies = 5000; copies <= 6000; copies += 10)
        ASSERT_TRUE(count(copies));
    EXPECT_EQ(app.statusLine().lastMessage(), QStringLiteral("Сомнительное показание счетчика 4980 пропущено"));
    EXPECT_EQ(app.statusLine().repeats(), 1) << "told once";
    app.clickMode();

    const QList<RunRecord> records = program.recordsAfterStop();
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records.first().countAtEnd, QStringLiteral("6000"));
    // Only 4990 → 5000 may be added across the bad reading. Taken as a restart, 4980 would give
    // 4990 + 4980 + 1020 = 10990, and taken as a plain step back, 20 copies from 4980 to 5000
    // would make 6010.
    EXPECT_EQ(records.first().countedCopies, 6000);
}

TEST(SessionJournal, ASessionBegunAboveZeroCountsOnlyItsOwnIncreases)
{
    CountingProgram program;
    ProgramHarness &app = program.app;
    app.clickMode();
    ASSERT_TRUE(app.sendUntilCount("ME1000\rEX150\r", "150"));
    app.clickMode();
    // The mode button pressed again: the count goes on from where it stood.
    app.clickMode();
    ASSERT_TRUE(app.port().isOpen());
    ASSERT_TRUE(app.sendUntilCount("ME2000\rEX320\r", "320"));
    EXPECT_EQ(app.statusLine().lastMessage(), QString()) << "no counter started again";
    app.clickMode();

    // Both began at the test's one time: the later is the one that ended higher.
    const QList<RunRecord> records = inOrderOfTheirEnds(program.recordsAfterStop());
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].countedCopies, 150);
    EXPECT_EQ(records[1].countAtStart, QStringLiteral("150"));
    // 320 − 150 = 170. The 150 copies already on the counter belong to the first record and would
    // otherwise be counted in both.
    EXPECT_EQ(records[1].countedCopies, 170);
    // 0,00 to 387,36 metres and 325,38 square metres, then on to 774,72 and 650,76.
    EXPECT_EQ(records[0].countedLinearHundredths, 38736);
    EXPECT_EQ(records[1].countedLinearHundredths, 77472 - 38736);
    EXPECT_EQ(records[0].countedSquareHundredths, 32538);
    EXPECT_EQ(records[1].countedSquareHundredths, 65076 - 32538);
}

TEST(SessionJournal, OnceTheProgramHasClosedItsJournalFileAloneHoldsEveryRecord)
{
    CountingProgram program;
    ProgramHarness &app = program.app;
    const QString file = app.dataFolder().journalFile();
    // Another program reading the journal all along, as the history window does.
    JournalDatabase reader(file);
    // Tried again for up to five seconds, since nothing above waits for the program to have made
    // its journal. The reader stays open until the test ends, so the program stops while another
    // connection still holds the file.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reader.openForReading(); }, 5000));
    app.clickMode();
    ASSERT_TRUE(app.sendUntilCount("EX77\r", "77"));
    app.clickMode();
    app.clickMode();
    ASSERT_TRUE(app.sendUntilCount("EX99\r", "99"));
    app.stop();

    QTemporaryDir backup;
    const QString copy = backup.filePath(QStringLiteral("journal.sqlite"));
    // Just the one file is copied. Anything SQLite still kept in a file beside it would be missing
    // from the copy, and the checks below would find fewer records or older counts.
    ASSERT_TRUE(QFile::copy(file, copy));
    JournalDatabase copied(copy);
    ASSERT_TRUE(copied.openForReading());
    const QList<RunRecord> runs = inOrderOfTheirEnds(copied.runsStartedBetween(fixedNow.addDays(-1), fixedNow.addDays(1)));
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[0].countAtEnd, QStringLiteral("77"));
    EXPECT_EQ(runs[1].countAtEnd, QStringLiteral("99"));
    EXPECT_EQ(runs[1].end, SessionEnd::ProgramClosed);
}

TEST(SessionJournal, AnOpenThatFailsRecordsNoSession)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "Wine gives COM1 and COM2 a device of its own whatever they lead to: no missing port to meet";
#endif
    ProgramHarness app;
    app.start();
    app.clickMode();
    ASSERT_EQ(app.errorBoxes(), QStringList{QStringLiteral("Попытка открыть несуществующий COM-порт")});
    app.stop();
    // The journal must exist and open even though no session ran, so the empty list means "no
    // record" and not "no file". No fixed clock is set here, hence the search around the present
    // time.
    JournalDatabase journal(app.dataFolder().journalFile());
    ASSERT_TRUE(journal.openForReading());
    EXPECT_TRUE(journal.runsStartedBetween(QDateTime::currentDateTime().addDays(-1), QDateTime::currentDateTime().addDays(1))
                    .isEmpty());
}

TEST(PressSpeedShown, TheStatusLinesRightEndShowsTheSpeedWhileCountingAndKeepsItBesideAMessage)
{
    CountingProgram program;
    ProgramHarness &app = program.app;
    app.clickMode();
    ASSERT_TRUE(app.port().isOpen());
    // Checks the form only, such as "12 000 экз/ч · до конца 1 ч 05 мин", because the figure
    // depends on how fast the loop below happens to run.
    const QRegularExpression speed(QStringLiteral("^\\d[\\d ]* экз/ч · до конца (\\d+ ч \\d\\d мин|\\d+ мин)$"));
    int copies = 0;
    const bool shown = QTest::qWaitFor(
        [&] {
            // The condition itself sends the next count, so each poll moves the counter on by 5
            // and the speed has fresh readings to work from until it appears.
            copies += 5;
            app.device().write("EX" + QByteArray::number(copies) + "\r");
            return speed.match(app.statusLine().shownSpeed()).hasMatch();
        },
        8000);
    EXPECT_TRUE(shown) << app.statusLine().shownSpeed().toStdString();

    // A message longer than the line: it is shortened, the speed stays.
    app.device().write("EX" + QByteArray(50, '7') + "\r");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app.statusLine().lastMessage().isEmpty(); }, 5000));
    app.statusLine().showError(QString(120, u'Ш'));
    EXPECT_TRUE(speed.match(app.statusLine().shownSpeed()).hasMatch()) << app.statusLine().shownSpeed().toStdString();
    EXPECT_TRUE(app.statusLine().drawnText().endsWith(QStringLiteral("…")));

    app.clickMode();
    EXPECT_EQ(app.statusLine().shownSpeed(), QString()) << "no speed in Ready";
}

TEST(SessionJournal, F5MarksWhereTheGoodCopiesBeginAndWhatCameBeforeIsWaste)
{
    CountingProgram program;
    ProgramHarness &app = program.app;
    auto *mark = app.window().findChild<QAction *>(QStringLiteral("GoodFrommenu"));
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->isEnabled()) << "only while counting";
    app.clickMode();
    ASSERT_TRUE(app.port().isOpen()) << testing::PrintToString(app.errorBoxes());
    EXPECT_TRUE(mark->isEnabled());
    ASSERT_TRUE(app.sendUntilCount("ME200\rEX60\r", "60"));
    // The count of 60 is already in the window, so the mark falls exactly there. The key is
    // delivered before keyClick() returns, and the message can be checked without a wait.
    QTest::keyClick(&app.window(), Qt::Key_F5);
    EXPECT_EQ(app.statusLine().lastMessage(), QStringLiteral("Годные с этого места: 14:32:05 (счетчик 60)"));
    ASSERT_TRUE(app.sendUntilCount("ME1000\rEX260\r", "260"));
    app.clickMode();
    EXPECT_FALSE(mark->isEnabled());

    const QList<RunRecord> records = program.recordsAfterStop();
    ASSERT_EQ(records.size(), 1);
    const RunRecord &run = records.first();
    EXPECT_EQ(run.countedCopies, 260);
    EXPECT_EQ(run.wasteCopies, 60);
    // 260 counted less the 60 before the mark.
    EXPECT_EQ(run.goodCopies(), 200);
    // 200 length units are 77,47 m, across 84 cm 65,07 square metres.
    EXPECT_EQ(run.wasteLinearHundredths, 7747);
    // Follows from the rounded metres, 77,47 × 0,84 = 65,0748. The unrounded 77,472 would give
    // 6508.
    EXPECT_EQ(run.wasteSquareHundredths, 6507);
    EXPECT_EQ(run.goodFrom, fixedNow);
}

} // namespace dravo
