// The make-ready mark and the stops of a counting session, as the press's own journal keeps
// them, and the reasons given to the stops afterwards.
#include "journal/Journal.h"
#include "journal/JournalDatabase.h"
#include "journal/JournalSettings.h"
#include "journal/SessionRecorder.h"
#include "support/QtPrinters.h"
#include "textconv/Exception.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace dravo {

namespace {

using namespace std::chrono_literals;

// A stop as short as a test can wait for: the works's own is a minute at least.
constexpr std::chrono::milliseconds testStop = 1100ms;

class PaperAccounting : public ::testing::Test
{
protected:
    QString file() const { return folder.filePath(QStringLiteral("journal.sqlite")); }

    // What the window shows: the count and the metres as the counter's messages left them.
    RunRecord shown() const
    {
        RunRecord r;
        r.runText = QStringLiteral("1000");
        r.bundleSize = QStringLiteral("100");
        r.format = QStringLiteral("84");
        r.countAtEnd = QString::number(count);
        r.linearMetres = QStringLiteral("%1,00").arg(count * 2);
        r.squareMetres = QStringLiteral("%1,00").arg(count);
        r.remaining = QString::number(1000 - count);
        fillNumbersFromTexts(r);
        return r;
    }

    void countTo(SessionRecorder &recorder, qint64 to)
    {
        count = to;
        recorder.metresChanged(count * 200, count * 100);
        recorder.countChanged(count);
    }

    RunRecord onlyRecord()
    {
        JournalDatabase journal(file());
        EXPECT_TRUE(journal.openForReading());
        const QList<RunRecord> listed =
            journal.runsStartedBetween(QDateTime::currentDateTime().addDays(-1), QDateTime::currentDateTime().addDays(1));
        EXPECT_EQ(listed.size(), 1);
        return listed.isEmpty() ? RunRecord() : journal.record(listed.first().id);
    }

    QTemporaryDir folder;
    qint64 count = 0;
};

} // namespace

TEST_F(PaperAccounting, WhatIsCountedBeforeTheLastMarkIsWasteAndAStandingCountIsAStop)
{
    {
        Journal journal(file(), JournalSettings{QStringLiteral("Ротация 1")}, systemClock());
        SessionRecorder recorder(journal, [this] { return shown(); }, systemClock(), 10s, 60s, testStop);
        EXPECT_FALSE(recorder.markGood()) << "no session under way";
        countTo(recorder, 10);
        recorder.sessionOpened(QStringLiteral("COM1"), QStringLiteral("/dev/ttyUSB0"));
        countTo(recorder, 40);
        ASSERT_TRUE(recorder.markGood());
        countTo(recorder, 70);
        // Marked again: the waste runs to here.
        ASSERT_TRUE(recorder.markGood());
        countTo(recorder, 90);
        // The press stands, then runs on; the same count again is no change.
        QTest::qWait(int(testStop.count()) + 300);
        countTo(recorder, 90);
        countTo(recorder, 120);
        countTo(recorder, 150);
        // Standing until the operator ends the session is a stop too.
        QTest::qWait(int(testStop.count()) + 300);
        recorder.sessionClosed(SessionEnd::Operator);
    }
    const RunRecord run = onlyRecord();
    EXPECT_EQ(run.countedCopies, 140);
    EXPECT_EQ(run.wasteCopies, 60);
    EXPECT_EQ(run.goodCopies(), 80);
    EXPECT_EQ(run.wasteLinearHundredths, 12000);
    EXPECT_EQ(run.wasteSquareHundredths, 6000);
    EXPECT_EQ(run.goodSquareHundredths(), 8000);
    EXPECT_TRUE(run.goodFrom.isValid());
    ASSERT_EQ(run.stops.size(), 2);
    for (const PressStop &stop : run.stops) {
        EXPECT_GE(stop.startedAt.msecsTo(stop.endedAt), testStop.count());
        EXPECT_TRUE(stop.reason.isEmpty());
    }
    EXPECT_LE(run.stops[0].endedAt, run.stops[1].startedAt);
    EXPECT_LE(run.stops[1].endedAt, run.endedAt);
    EXPECT_EQ(run.stoppedSeconds, run.stops[0].seconds() + run.stops[1].seconds());
}

TEST_F(PaperAccounting, ASessionWithoutAMarkIsAllGoodAndWithoutStandingHasNoStop)
{
    {
        Journal journal(file(), JournalSettings{QStringLiteral("Ротация 1")}, systemClock());
        SessionRecorder recorder(journal, [this] { return shown(); }, systemClock(), 10s, 60s, testStop);
        recorder.sessionOpened(QStringLiteral("COM1"), QString());
        for (qint64 next = 1; next <= 50; ++next)
            countTo(recorder, next);
        recorder.sessionClosed(SessionEnd::DeviceLost);
    }
    const RunRecord run = onlyRecord();
    EXPECT_EQ(run.countedCopies, 50);
    EXPECT_EQ(run.goodCopies(), 50);
    EXPECT_EQ(run.wasteCopies, 0);
    EXPECT_FALSE(run.goodFrom.isValid());
    EXPECT_TRUE(run.stops.isEmpty());
    EXPECT_EQ(run.stoppedSeconds, 0);
}

TEST_F(PaperAccounting, TheTimelineHasAPointWhereTheCountBeganToStand)
{
    constexpr std::chrono::milliseconds pointEvery = 300ms;
    {
        Journal journal(file(), JournalSettings{QStringLiteral("Ротация 1")}, systemClock());
        SessionRecorder recorder(journal, [this] { return shown(); }, systemClock(), pointEvery, 60s, testStop);
        recorder.sessionOpened(QStringLiteral("COM1"), QString());
        QTest::qWait(int(pointEvery.count()) + 50);
        countTo(recorder, 100);
        // No point due yet: the count stands at 150 from here.
        QTest::qWait(50);
        countTo(recorder, 150);
        QTest::qWait(int(testStop.count()) + 300);
        countTo(recorder, 151);
        recorder.sessionClosed(SessionEnd::Operator);
    }
    const RunRecord run = onlyRecord();
    ASSERT_EQ(run.stops.size(), 1);
    JournalDatabase journal(file());
    ASSERT_TRUE(journal.openForReading());
    const QList<CountSample> points = journal.samplesOf(run.id);
    QList<qint64> counts;
    for (const CountSample &point : points)
        counts << point.count;
    ASSERT_EQ(counts, (QList<qint64>{0, 100, 150, 151}));
    // Flat from where the count stopped to where it moved on: the speed there is nothing.
    EXPECT_EQ(points[2].at, run.stops.first().startedAt);
    EXPECT_LE(run.stops.first().endedAt.msecsTo(points[3].at), 100);
    EXPECT_DOUBLE_EQ(points[2].linearMetres, 300.0) << "the metres where the count stopped";
}

TEST_F(PaperAccounting, AReasonGivenStaysThroughLaterSavesAndSendsTheRecordAgain)
{
    JournalDatabase journal(file());
    journal.openForWriting();
    RunRecord run;
    run.id = QStringLiteral("run-1");
    run.press = QStringLiteral("Ротация 1");
    run.startedAt = QDateTime(QDate(2026, 12, 17), QTime(8, 0));
    run.endedAt = run.startedAt.addSecs(3600);
    run.end = SessionEnd::Operator;
    const PressStop webBreak{run.startedAt.addSecs(600), run.startedAt.addSecs(900), {}};
    run.stops = {webBreak};
    journal.save(run, {});
    // The server confirmed it: the record has left the queue.
    JournalDatabase::Sending sent = journal.sending(run.id);
    journal.confirmSent(sent);
    ASSERT_TRUE(journal.queuedForServer().isEmpty());

    journal.setStopReason(run.id, webBreak.startedAt, QStringLiteral("обрыв ленты"));
    EXPECT_EQ(journal.queuedForServer(), QList<QString>{run.id}) << "the server is to learn the reason";
    // A later state of the session, written as the recorder writes it, knows no reason.
    journal.save(run, {});
    const RunRecord kept = journal.record(run.id);
    ASSERT_EQ(kept.stops.size(), 1);
    EXPECT_EQ(kept.stops.first().reason, QStringLiteral("обрыв ленты"));
    EXPECT_EQ(kept.stops.first().seconds(), 300);
    EXPECT_EQ(journal.sending(run.id).record.stops.first().reason, QStringLiteral("обрыв ленты"));

    // A stop the journal does not have is said so, and nothing changes.
    const QString refused = [&] {
        try {
            journal.setStopReason(run.id, webBreak.startedAt.addSecs(1), QStringLiteral("ожидание"));
        } catch (const Exception &e) {
            return e.message();
        }
        return QString();
    }();
    EXPECT_TRUE(refused.startsWith(QStringLiteral("Журнал тиражей: нет простоя 17.12.2026 08:10:01"))) << refused.toStdString();
    EXPECT_EQ(journal.record(run.id).stops.first().reason, QStringLiteral("обрыв ленты"));
}

} // namespace dravo
