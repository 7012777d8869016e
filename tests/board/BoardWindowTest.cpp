// The board of every press: what each line says, from the records a real server holds, and
// a press's write shown within a second.
#include "accounting/CountedFigures.h"
#include "board/BoardWindow.h"
#include "history/SharedHistory.h"
#include "journal/ServerFixture.h"
#include "journal/SharedJournal.h"
#include "textconv/FigureText.h"

#include <QApplication>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

namespace dravo {

namespace {

using BoardWindowTest = ServerTest;

// A cell without an item gives an empty string, so the list has one entry for each column and its
// indexes are column numbers. The tests below rely on that when they read entry 8 as the state.
QStringList lineOf(QTableWidget &table, int line)
{
    QStringList texts;
    for (int column = 0; column < table.columnCount(); ++column)
        texts << (table.item(line, column) ? table.item(line, column)->text() : QString());
    return texts;
}

} // namespace

// Feeds the state text directly, without a window or a server. An open session depends on two
// separate times, each tried alone with 45 seconds, while the ended sessions are named by how they
// ended.
TEST(BoardState, EachLineSaysWhatItsPressIsDoing)
{
    const struct
    {
        SessionEnd end;
        // For an open session, 45 gives "нет данных" with the time as minutes and seconds, 0:45.
        qint64 silentSeconds;
        // The age of the press's last write. On an open session 45 gives "не отвечает 0:45", but 4
        // is still normal counting. A session ended by the operator stays "готов" even at 900.
        qint64 secondsSinceWritten;
        const char *state;
    } cases[] = {
        {SessionEnd::Open, 0, 4, "счет"},
        {SessionEnd::Open, 45, 4, "нет данных 0:45"},
        {SessionEnd::Open, 0, 45, "не отвечает 0:45"},
        {SessionEnd::Operator, 0, 900, "готов"},
        {SessionEnd::DeviceLost, 0, 60, "потеря связи"},
        {SessionEnd::ProgramClosed, 0, 60, "программа закрыта"},
        {SessionEnd::Interrupted, 0, 60, "прервано"},
    };
    for (const auto &c : cases) {
        RunRecord session;
        session.end = c.end;
        session.silentSeconds = c.silentSeconds;
        EXPECT_EQ(BoardWindow::stateText(session, c.secondsSinceWritten), QString::fromUtf8(c.state));
    }
}

TEST_F(BoardWindowTest, ShowsEveryPressFromTheServerAndFollowsAWriteWithinASecond)
{
    // Each press has a local journal of its own. A record is saved there first and reaches the
    // server when sendQueued runs, which returns how many records it sent.
    auto one = localJournal(QStringLiteral("one.sqlite"));
    RunRecord running = finishedRecord(QStringLiteral("Ротация 1"), zonedTime(12, 16, QTime(8, 0), 180));
    running.end = SessionEnd::Open;
    running.jobName = QStringLiteral("Вечерняя газета");
    running.runText = QStringLiteral("30000");
    running.countAtEnd = QStringLiteral("12000");
    running.remaining = QStringLiteral("18000");
    running.speedPerHour = 36'000;
    running.rows[0] = {QStringLiteral("Север"), QStringLiteral("10000"), true};
    running.rows[1] = {QStringLiteral("Юг"), QStringLiteral("20000"), false};
    // Has to follow the last change to the texts and come before the save, so that the numbers
    // stored with the record agree with its texts. The same order is kept for the second write
    // below.
    fillNumbersFromTexts(running);
    one->save(running, {});
    SharedJournal pressOne(server(), running.press);
    ASSERT_EQ(pressOne.sendQueued(*one), 1);
    auto two = localJournal(QStringLiteral("two.sqlite"));
    const RunRecord ended = finishedRecord(QStringLiteral("Ротация 2"), zonedTime(12, 16, QTime(7, 0), 180));
    two->save(ended, {});
    SharedJournal pressTwo(server(), ended.press);
    ASSERT_EQ(pressTwo.sendQueued(*two), 1);

    BoardWindow board(server());
    board.show();
    auto *table = board.findChild<QTableWidget *>(QStringLiteral("boardTable"));
    ASSERT_NE(table, nullptr);
    // The board reads the server by itself after it is made, so the rows are waited for with the
    // event loop running.
    ASSERT_TRUE(QTest::qWaitFor([&] { return table->rowCount() == 2; }, 5'000));
    const QStringList first = lineOf(*table, 0);
    // The time left is worked out from the record: 18000 copies remaining at 36000 an hour is half
    // an hour, "30 мин". Of the two destinations Север is flagged true and Юг false, and Юг with
    // its 20000 is the one shown.
    EXPECT_EQ(first.mid(0, 9),
              (QStringList{QStringLiteral("Ротация 1"), QStringLiteral("Вечерняя газета"), QStringLiteral("30000"),
                           QStringLiteral("12000"), QStringLiteral("18000"), QStringLiteral("36 000 экз/ч"),
                           QStringLiteral("30 мин"), QStringLiteral("Юг: 20000"), QStringLiteral("счет")}));
    // The tenth column gives the age of the last write, which depends on how fast the test runs,
    // so its ending alone is compared.
    EXPECT_TRUE(first[9].endsWith(QStringLiteral("с назад"))) << first[9].toStdString();
    EXPECT_EQ(lineOf(*table, 1)[0], QStringLiteral("Ротация 2"));
    EXPECT_EQ(lineOf(*table, 1)[8], QStringLiteral("готов"));
    EXPECT_EQ(lineOf(*table, 1)[5], QString()) << "an ended session has no speed";

    // The same session, 500 copies further on: 12000 becomes 12500 and 18000 becomes 17500, which
    // still add up to the run of 30000. The record keeps its id, so this is an update of the
    // press's line and not a new one.
    running.countAtEnd = QStringLiteral("12500");
    running.remaining = QStringLiteral("17500");
    fillNumbersFromTexts(running);
    one->save(running, {});
    ASSERT_EQ(pressOne.sendQueued(*one), 1);
    // The limit of 1000 ms is the promise under test. Nothing here asks the board to refresh; it
    // has to notice the write itself.
    EXPECT_TRUE(QTest::qWaitFor([&] { return lineOf(*table, 0)[3] == u"12500"; }, 1'000));
}

TEST(BoardLook, APressOutOfTouchOrSilentOrLostStandsOutInRed)
{
    // Sets just the press name and the values that the state is made from; the rest of the record
    // keeps its defaults.
    const auto pressNow = [](SessionEnd end, qint64 silent, qint64 age) {
        SharedJournal::PressNow now;
        now.session.press = QStringLiteral("Ротация");
        now.session.end = end;
        now.session.silentSeconds = silent;
        now.secondsSinceWritten = age;
        return now;
    };
    // Made without a server, so the rows come from showPresses alone, and the table can be checked
    // at once without waiting.
    BoardWindow board(std::nullopt);
    board.showPresses({pressNow(SessionEnd::Open, 0, 2), pressNow(SessionEnd::Open, 0, 45), pressNow(SessionEnd::Open, 30, 2),
                       pressNow(SessionEnd::DeviceLost, 0, 60), pressNow(SessionEnd::Operator, 0, 600)});
    auto *table = board.findChild<QTableWidget *>(QStringLiteral("boardTable"));
    ASSERT_NE(table, nullptr);
    const int stateColumn = 8;
    // In the order of the presses above: written 2 seconds ago, not written for 45, written but
    // silent for 30, device lost, and finished by the operator ten minutes ago. The last shows
    // that age alone does not make a finished session red.
    const bool red[] = {false, true, true, true, false};
    // Both sides are compared as booleans, so a line that is red without cause fails as well as
    // one that should be red and is not.
    for (int line = 0; line < 5; ++line)
        EXPECT_EQ(table->item(line, stateColumn)->foreground().color() == QColor(Qt::red), red[line]) << "line " << line;
}

// A job counted in two sessions (the program closed at 600 and started again): every column
// is the job's, not the count the job's and the good copies, waste and stops the second
// session's alone.
TEST_F(BoardWindowTest, EveryFigureIsTheJobsOverItsSessions)
{
    auto journal = localJournal(QStringLiteral("one.sqlite"));
    RunRecord first = finishedRecord(QStringLiteral("Ротация 1"), zonedTime(12, 16, QTime(8, 0), 180));
    first.end = SessionEnd::ProgramClosed;
    first.runText = QStringLiteral("700");
    first.countAtStart = QStringLiteral("0");
    first.countAtEnd = QStringLiteral("600");
    first.remaining = QStringLiteral("100");
    first.countedCopies = 600;
    first.wasteCopies = 100;
    first.stoppedSeconds = 120;
    // Copied so that the press, the job and the run of 700 stay the same and the two sessions
    // belong to one job. The id, the times, the end and the counted figures are then replaced.
    RunRecord second = first;
    second.id = QStringLiteral("second-session");
    second.startedAt = first.endedAt.addSecs(60);
    second.endedAt = second.startedAt.addSecs(60);
    second.end = SessionEnd::Open;
    // Goes on from the 600 where the first session ended. Its own 20 copies bring the count to
    // 620, and 700 less 620 leaves 80.
    second.countAtStart = QStringLiteral("600");
    second.countAtEnd = QStringLiteral("620");
    second.remaining = QStringLiteral("80");
    second.countedCopies = 20;
    second.wasteCopies = 0;
    second.stoppedSeconds = 30;
    fillNumbersFromTexts(first);
    fillNumbersFromTexts(second);
    journal->save(first, {});
    journal->save(second, {});
    SharedJournal press(server(), first.press);
    // Both sessions are still queued in the one local journal, so a single call sends two records.
    ASSERT_EQ(press.sendQueued(*journal), 2);

    BoardWindow board(server());
    auto *table = board.findChild<QTableWidget *>(QStringLiteral("boardTable"));
    ASSERT_NE(table, nullptr);
    // Two sessions of one press make one line, not two.
    ASSERT_TRUE(QTest::qWaitFor([&] { return table->rowCount() == 1; }, 5'000));
    const QStringList line = lineOf(*table, 0);
    // The count is the later session's 620, which already includes the first. The other figures
    // are sums over both sessions: 600 and 20 counted less 100 waste give 520 good copies, waste
    // is 100 and 0, and stops are 120 and 30 seconds. The second session alone would give 20, 0
    // and 30.
    EXPECT_EQ(line[3], QStringLiteral("620")) << "Отсчитано";
    EXPECT_EQ(line[10], QStringLiteral("520")) << "Годные";
    EXPECT_EQ(line[11], QStringLiteral("100")) << "Отходы";
    EXPECT_EQ(line[12], secondsText(150)) << "Простои";
}

// The server's error is said in the board's language, the driver's English only in its
// tooltip, and a long one wraps instead of widening the board for good.
TEST(BoardLook, AServerErrorIsSaidInRussianAndLeavesTheBoardsWidth)
{
    BoardWindow board(std::nullopt);
    board.show();
    // Lets the layout settle before the width is measured; otherwise a change of width from the
    // first showing could be blamed on the error text.
    QApplication::processEvents();
    const int width = board.width();
    const QString driverSays = QStringLiteral(
        "Общий журнал: не подключиться к серверу journal.works.local (could not connect to server: Connection "
        "refused. Is the server running on host \"journal.works.local\" (10.0.0.5) and accepting TCP/IP connections "
        "on port 5432? QPSQL: Unable to connect)");
    board.showProblem(driverSays);
    QApplication::processEvents();
    auto *status = board.findChild<QLabel *>(QStringLiteral("boardStatus"));
    ASSERT_NE(status, nullptr);
    // The label keeps what stands before the opening parenthesis, where the driver's own words
    // begin. The tooltip has the whole message.
    EXPECT_EQ(status->text(), QStringLiteral("Общий журнал: не подключиться к серверу journal.works.local"));
    EXPECT_EQ(status->toolTip(), driverSays);
    EXPECT_EQ(board.width(), width);

    // Has no driver's part to cut off, so it must appear in full. That leaves wrapping as the way
    // to keep the width.
    const QString longRussian = QStringLiteral("Общий журнал: ") + QStringLiteral("очень длинное имя сервера ").repeated(12);
    board.showProblem(longRussian);
    QApplication::processEvents();
    EXPECT_EQ(status->text(), longRussian);
    EXPECT_EQ(board.width(), width);
}

// In the history of all presses an open session is "идет" only while its press writes it:
// one not written for the board's silence, or left by its press for a later one, is not
// heard from. A finished one keeps its end.
TEST_F(BoardWindowTest, TheHistoryOfAllPressesShowsAPressNotHeardFrom)
{
    const auto openSession = [](const QString &press, const QTime &start) {
        RunRecord session = finishedRecord(press, zonedTime(12, 16, start, 180));
        session.end = SessionEnd::Open;
        return session;
    };
    // The four sessions differ in one respect each: the first gets an old write time below, the
    // second is left as it is, the third is still open though its press has a later session, and
    // the fourth is that later one, ended.
    const RunRecord quiet = openSession(QStringLiteral("Ротация 1"), QTime(8, 0));
    const RunRecord live = openSession(QStringLiteral("Ротация 2"), QTime(8, 0));
    const RunRecord left = openSession(QStringLiteral("Ротация 3"), QTime(7, 0));
    RunRecord after = openSession(QStringLiteral("Ротация 3"), QTime(9, 0));
    after.end = SessionEnd::Operator;
    for (const RunRecord &session : {quiet, live, left, after}) {
        auto journal = localJournal(session.id + QStringLiteral(".sqlite"));
        journal->save(session, {});
        ASSERT_EQ(SharedJournal(server(), session.press).sendQueued(*journal), 1);
    }
    // Moves the write time back on the server instead of making the test wait 45 seconds.
    // RETURNING gives the statement a value to hand back.
    cluster->value(QStringLiteral("UPDATE dravo_runs SET updated_at = now() - interval '45 seconds' WHERE id = '%1' RETURNING id")
                       .arg(quiet.id));

    // Opened in the name of one press, yet the sessions of the other two are expected in the
    // result.
    SharedHistory history(server(), QStringLiteral("Ротация 2"));
    // Keyed by session id and not by press, because one press has two sessions here.
    QHash<QString, QString> ends;
    for (const RunRecord &run : history.runsStartedBetween(zonedTime(12, 16, QTime(0, 0), 180), zonedTime(12, 17, QTime(0, 0), 180)))
        ends.insert(run.id, sessionEndText(run.end));
    EXPECT_EQ(ends.value(quiet.id), QStringLiteral("не отвечает"));
    EXPECT_EQ(ends.value(live.id), QStringLiteral("идет"));
    // Written just now, so its age cannot be the reason; the press's session started at 9:00 is.
    EXPECT_EQ(ends.value(left.id), QStringLiteral("не отвечает"));
    EXPECT_EQ(ends.value(after.id), QStringLiteral("оператор"));
}

} // namespace dravo
