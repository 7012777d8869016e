/*
 * Takes a PostgreSQL server away from the running program for a while, then checks that what
 * reached it matches the press's own journal. The constructor prepares the settings and the
 * journal file, so it has to run before the program starts; countShown() then stops and starts the
 * server as the count rises, and finish() closes the program before comparing. Where no cluster
 * could be made, m_cluster stays null, countShown() does nothing and finish() reports success.
 */
#include "bench/ServerOutage.h"

#include "journal/Journal.h"
#include "journal/JournalDatabase.h"
#include "testkit/ProgramHarness.h"

#include <QSet>
#include <QTest>

#include <cstdio>
#include <stdexcept>

namespace dravo {

namespace {

// Written into journal.ini, put on the earlier record and passed again when finish() reads the
// settings back, so all three name the same press.
const QString press = QStringLiteral("Ротация 1");

// What the press's own journal holds once the program has closed.
struct LocalFigures
{
    QSet<QString> finished;
    int samples = 0;
    int queued = 0;
};

LocalFigures localFigures(const QString &journalFile)
{
    JournalDatabase journal(journalFile);
    if (!journal.openForReading())
        throw std::runtime_error("the press's journal cannot be read");
    LocalFigures figures;
    const QDateTime from = QDateTime::fromSecsSinceEpoch(0);
    // From 1970 to a day ahead, so the record planted before the start is counted along with the
    // soak's sessions.
    for (const RunRecord &run : journal.runsStartedBetween(from, QDateTime::currentDateTime().addDays(1))) {
        if (run.end == SessionEnd::Open)
            continue;
        figures.finished << run.id;
        figures.samples += int(journal.samplesOf(run.id).size());
    }
    figures.queued = int(journal.queuedForServer().size());
    return figures;
}

// A record an earlier run of the program finished but never sent: the journal sends it as
// it starts, so the server's client library is loaded before memory is first measured.
void leaveAnEarlierRecordQueued(const QString &journalFile)
{
    JournalDatabase journal(journalFile);
    journal.openForWriting();
    RunRecord earlier;
    earlier.id = QStringLiteral("soak-earlier-run");
    earlier.press = press;
    earlier.endedAt = QDateTime::currentDateTime().addSecs(-600);
    // That is 4,200 s ago, well before the five seconds' margin the soak's own journal check
    // allows, so this record is not taken for one of its sessions.
    earlier.startedAt = earlier.endedAt.addSecs(-3600);
    earlier.end = SessionEnd::Operator;
    journal.save(earlier, {});
}

} // namespace

ServerOutage::ServerOutage(ProgramHarness &app) : m_app(app)
{
    try {
        m_cluster = std::make_unique<PostgresCluster>();
    } catch (const std::exception &e) {
        m_unavailable = QString::fromUtf8(e.what());
        return;
    }
    m_app.writeDataFile(QStringLiteral("journal.ini"), m_cluster->journalSettingsText(press));
    leaveAnEarlierRecordQueued(m_app.dataFolder().journalFile());
}

ServerOutage::~ServerOutage() = default;

void ServerOutage::countShown(qint64 count, qint64 copies)
{
    if (!m_cluster)
        return;
    // Stopping and starting hold the program's thread for a moment; the counter's line waits.
    if (m_stoppedAt < 0 && count >= copies / 4) {
        m_cluster->stop();
        m_stoppedAt = count;
        m_away.start();
    } else if (m_stoppedAt >= 0 && m_startedAt < 0 && count >= copies * 3 / 5) {
        m_cluster->start();
        m_startedAt = count;
        m_awaySeconds = m_away.elapsed() / 1000.0;
    }
}

bool ServerOutage::finish()
{
    if (!m_cluster) {
        std::printf("  shared journal: not tried, no PostgreSQL server (%s)\n", qPrintable(m_unavailable));
        return true;
    }
    // The run ended before the second mark. The server is needed for the comparison, but
    // m_startedAt stays -1, so the outage is still reported as failed.
    if (!m_cluster->isRunning()) {
        m_cluster->start();
        m_awaySeconds = m_away.elapsed() / 1000.0;
    }
    // Closing does not wait for the server: what the program had not sent by then goes
    // the next time the journal starts, as it does here.
    m_app.stop();
    int sentAtTheNextStart = 0;
    if (const int waiting = localFigures(m_app.dataFolder().journalFile()).queued; waiting > 0) {
        const QString settingsFile = m_app.dataFolder().journalSettingsFile();
        Journal next(m_app.dataFolder().journalFile(), readJournalSettings(settingsFile, press), systemClock());
        // The wait's result is not tested: a record still queued after 60 s shows in local.queued
        // below and fails eachOnce.
        QTest::qWaitFor([&] { return localFigures(m_app.dataFolder().journalFile()).queued == 0; }, 60'000);
        sentAtTheNextStart = waiting;
    }

    const LocalFigures local = localFigures(m_app.dataFolder().journalFile());
    QSet<QString> arrived;
    int copiesOnServer = 0;
    for (const QStringList &row : m_cluster->rows(QStringLiteral("SELECT id, count(*) FROM dravo_runs GROUP BY id"))) {
        arrived << row.value(0);
        copiesOnServer += row.value(1).toInt();
    }
    const int rowsOnServer = m_cluster->value(QStringLiteral("SELECT count(*) FROM dravo_run_rows")).toInt();
    const int samplesOnServer = m_cluster->value(QStringLiteral("SELECT count(*) FROM dravo_samples")).toInt();
    const int finished = int(local.finished.size());
    const bool outageMade = m_stoppedAt >= 0 && m_startedAt >= 0;
    // Equal id sets alone would hide a duplicate: ids A and B with A stored twice match as sets,
    // but copiesOnServer is 3 against 2 finished.
    const bool eachOnce = arrived == local.finished && copiesOnServer == finished && local.queued == 0
        && rowsOnServer == 10 * finished && samplesOnServer == local.samples;

    std::printf("  shared journal: server stopped at copy %lld, started at copy %lld, away %.1f s: %s\n", m_stoppedAt,
                m_startedAt, m_awaySeconds, outageMade ? "ok" : "FAILED");
    std::printf("  records: %d finished here, %d on the server (%lld ids), %d sent at the next start, %d still queued;"
                " destination rows %d of %d; timeline points %d of %d: %s\n",
                finished, copiesOnServer, qint64(arrived.size()), sentAtTheNextStart, local.queued, rowsOnServer,
                10 * finished, samplesOnServer, local.samples, eachOnce ? "ok" : "FAILED");
    return outageMade && eachOnce && finished > 0;
}

} // namespace dravo
