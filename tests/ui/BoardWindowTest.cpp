// The board of every press: what each line says, from the records a real server holds, and
// a press's write shown within a second.
#include "journal/ServerFixture.h"
#include "journal/SharedJournal.h"
#include "ui/BoardWindow.h"

#include <QTableWidget>
#include <QTest>

namespace {

using BoardWindowTest = ServerTest;

// A cell without an item reads as an empty string, so a test can compare a whole line without null
// checks.
QStringList lineOf(QTableWidget &table, int line)
{
    QStringList texts;
    for (int column = 0; column < table.columnCount(); ++column)
        texts << (table.item(line, column) ? table.item(line, column)->text() : QString());
    return texts;
}

} // namespace

TEST(BoardState, EachLineSaysWhatItsPressIsDoing)
{
    // An open session is judged by two ages: 45 s without counts gives the no-data text, 45 s
    // since the last write the no-answer text, and 4 s since a write is still normal. An ended
    // session shows how it ended whatever its age, as the 900 s case proves.
    const struct
    {
        SessionEnd end;
        qint64 silentSeconds;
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
    // Each press saves into its own local journal first, and sendQueued() then carries the record
    // to the server. Its result of 1 is the single record that was waiting.
    auto one = localJournal(QStringLiteral("one.sqlite"));
    RunRecord running = finishedRecord(QStringLiteral("Ротация 1"), zonedTime(12, 16, QTime(8, 0), 180));
    running.end = SessionEnd::Open;
    running.jobName = QStringLiteral("Вечерняя газета");
    running.runText = QStringLiteral("30000");
    running.countAtEnd = QStringLiteral("12000");
    running.remaining = QStringLiteral("18000");
    // With 18000 copies remaining, 36,000 an hour gives the 30 minutes expected on the board.
    running.speedPerHour = 36'000;
    // The flag marks the first row as finished, so the board must name the second one, Юг, as the
    // row in work.
    running.rows[0] = {QStringLiteral("Север"), QStringLiteral("10000"), true};
    running.rows[1] = {QStringLiteral("Юг"), QStringLiteral("20000"), false};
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
    // The board fills while the event loop runs, so the rows are awaited and not read straight
    // after show().
    ASSERT_TRUE(QTest::qWaitFor([&] { return table->rowCount() == 2; }, 5'000));
    const QStringList first = lineOf(*table, 0);
    EXPECT_EQ(first.mid(0, 9),
              (QStringList{QStringLiteral("Ротация 1"), QStringLiteral("Вечерняя газета"), QStringLiteral("30000"),
                           QStringLiteral("12000"), QStringLiteral("18000"), QStringLiteral("36 000 экз/ч"),
                           QStringLiteral("30 мин"), QStringLiteral("Юг: 20000"), QStringLiteral("счет")}));
    // The age of the write depends on how fast the test runs, so only its ending is compared.
    EXPECT_TRUE(first[9].endsWith(QStringLiteral("с назад"))) << first[9].toStdString();
    EXPECT_EQ(lineOf(*table, 1)[0], QStringLiteral("Ротация 2"));
    EXPECT_EQ(lineOf(*table, 1)[8], QStringLiteral("готов"));
    EXPECT_EQ(lineOf(*table, 1)[5], QString()) << "an ended session has no speed";

    running.countAtEnd = QStringLiteral("12500");
    running.remaining = QStringLiteral("17500");
    // Saving and sending again is all that happens here. Nothing tells the board, so it has to
    // find the new count by itself within the one-second limit.
    one->save(running, {});
    ASSERT_EQ(pressOne.sendQueued(*one), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return lineOf(*table, 0)[3] == u"12500"; }, 1'000));
}

TEST(BoardLook, APressOutOfTouchOrSilentOrLostStandsOutInRed)
{
    // Builds a press from just the three values that decide the colour: how the session ended, how
    // long it has been silent and how long ago it was written.
    const auto pressNow = [](SessionEnd end, qint64 silent, qint64 age) {
        SharedJournal::PressNow now;
        now.session.press = QStringLiteral("Ротация");
        now.session.end = end;
        now.session.silentSeconds = silent;
        now.secondsSinceWritten = age;
        return now;
    };
    // Without a server nothing is read, and the lines come straight from showPresses().
    BoardWindow board(std::nullopt);
    board.showPresses({pressNow(SessionEnd::Open, 0, 2), pressNow(SessionEnd::Open, 0, 45), pressNow(SessionEnd::Open, 30, 2),
                       pressNow(SessionEnd::DeviceLost, 0, 60), pressNow(SessionEnd::Operator, 0, 600)});
    auto *table = board.findChild<QTableWidget *>(QStringLiteral("boardTable"));
    ASSERT_NE(table, nullptr);
    const int stateColumn = 8;
    // One entry a press, in the order given above. A session ended by the operator stays plain
    // even after 600 s, while an open one turns red at 45 s without a write or 30 s of silence.
    const bool red[] = {false, true, true, true, false};
    for (int line = 0; line < 5; ++line)
        EXPECT_EQ(table->item(line, stateColumn)->foreground().color() == QColor(Qt::red), red[line]) << "line " << line;
}
