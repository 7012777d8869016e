// The shared journal follows a counting press as it runs, against the program counting in a
// process of its own: the server holds the open session, rewritten as the count goes, and
// then the session as it ended.
#include "journal/CountingChild.h"
#include "journal/ServerFixture.h"
#include "testkit/ProgramHarness.h"

namespace dravo {

namespace {

const QString countingPress = QStringLiteral("Ротация 1");

class LiveSession : public ServerTest
{
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        ProgramHarness(home.path()).writeDataFile(QStringLiteral("journal.ini"), cluster->journalSettingsText(countingPress));
    }

    // The press's sessions on the server: how each ended, and its count.
    QList<QStringList> sessionsOnTheServer() const
    {
        if (serverRuns() == 0)
            return {};
        return cluster->rows(QStringLiteral("SELECT end_reason, count_end FROM dravo_runs WHERE press = '%1'"
                                            " ORDER BY started_at")
                                 .arg(countingPress));
    }
    // The press's speed and silent line as the server has them.
    std::pair<qint64, qint64> speedAndSilence() const
    {
        const QList<QStringList> found = cluster->rows(
            QStringLiteral("SELECT speed_per_hour, silent_seconds FROM dravo_runs WHERE press = '%1'").arg(countingPress));
        return found.isEmpty() ? std::pair<qint64, qint64>{-1, -1}
                               : std::pair<qint64, qint64>{found[0][0].toLongLong(), found[0][1].toLongLong()};
    }

    QTemporaryDir home;
};

} // namespace

TEST_F(LiveSession, TheServerFollowsTheCountWithinFiveSecondsAndThenHoldsHowTheSessionEnded)
{
    CountingChild counting(home.path());
    ASSERT_TRUE(counting.countsFor(0, 500));
    // Each count the window showed is on the server within five seconds (and the time to
    // send it), in the one record of the session.
    for (int look = 0; look < 3; ++look) {
        const qint64 shownNow = counting.shown().last().second;
        const bool followed = QTest::qWaitFor(
            [&] {
                const QList<QStringList> sessions = sessionsOnTheServer();
                return sessions.size() == 1 && sessions[0][0] == u"open" && sessions[0][1].toLongLong() >= shownNow;
            },
            6'500);
        ASSERT_TRUE(followed) << "look " << look << ": the server still had " << ::testing::PrintToString(sessionsOnTheServer())
                              << " while the window showed " << shownNow;
    }

    // A copy every 20 ms is 180,000 an hour.
    ASSERT_TRUE(QTest::qWaitFor([&] { return speedAndSilence().first > 0; }, 6'500));
    EXPECT_NEAR(double(speedAndSilence().first), 180'000.0, 30'000.0);
    EXPECT_EQ(speedAndSilence().second, 0);

    // The counter falls silent: after ten seconds the window says "нет данных", and the
    // server learns it though the count no longer changes.
    counting.goQuiet();
    EXPECT_TRUE(QTest::qWaitFor([&] { return speedAndSilence().second >= 10; }, 30'000))
        << "the server still has " << speedAndSilence().second << " s of silence";
    EXPECT_EQ(sessionsOnTheServer().value(0).value(0), QStringLiteral("open"));

    ASSERT_GE(counting.closeWindow(), 0);
    const qint64 lastShown = counting.shown().last().second;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<QStringList> sessions = sessionsOnTheServer();
            return sessions.size() == 1 && sessions[0][0] == u"program_closed";
        },
        5'000))
        << ::testing::PrintToString(sessionsOnTheServer());
    const QList<QStringList> sessions = sessionsOnTheServer();
    ASSERT_EQ(sessions.size(), 1);
    EXPECT_GE(sessions[0][1].toLongLong(), lastShown);
    EXPECT_EQ(speedAndSilence(), (std::pair<qint64, qint64>{0, 0})) << "an ended session has neither";
}

} // namespace dravo
