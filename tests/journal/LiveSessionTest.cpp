// The shared journal follows a counting press as it runs, against the program counting in a
// process of its own: the server holds the open session, rewritten as the count goes, and
// then the session as it ended.
#include "journal/CountingChild.h"
#include "journal/ServerFixture.h"
#include "testkit/ProgramHarness.h"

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
}
