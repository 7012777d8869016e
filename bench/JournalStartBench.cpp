// The start of the press's journal on an empty journal and on one of 10,000 and of 100,000
// sessions (ten destination rows, two stops and a timeline each, the last one leaving its job
// unfinished): from the journal made to the last session answered, as the window asks for it
// when counting begins, and to the unfinished job answered, as the start offers it. The
// journal runs on its threads as in the program, with no shared journal named.

#include "journal/Journal.h"
#include "journal/JournalDatabase.h"
#include "journal/WorkerThread.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace dravo {

namespace {

const QDateTime firstStart(QDate(2026, 1, 5), QTime(8, 0), Qt::OffsetFromUTC, 3 * 3600);
constexpr int pointsPerSession = 7;

RunRecord session(int i, int sessions)
{
    RunRecord r;
    r.id = QStringLiteral("bench-%1").arg(i);
    r.press = QStringLiteral("Ротация 1");
    r.startedAt = firstStart.addSecs(qint64(i) * 600);
    r.endedAt = r.startedAt.addSecs(300);
    r.end = SessionEnd::Operator;
    r.portName = QStringLiteral("COM1");
    r.devicePath = QStringLiteral("/dev/ttyS0");
    r.runText = QStringLiteral("1000");
    r.bundleSize = QStringLiteral("100");
    r.format = QStringLiteral("84");
    r.countAtStart = QStringLiteral("0");
    // The last session stops short of its run: the start finds its job unfinished.
    const bool last = i == sessions - 1;
    r.countAtEnd = last ? QStringLiteral("350") : QStringLiteral("1010");
    r.remaining = last ? QStringLiteral("650") : QStringLiteral("0");
    r.linearMetres = QStringLiteral("605,83");
    r.squareMetres = QStringLiteral("508,90");
    for (int row = 0; row < 10; ++row)
        r.rows[row] = {QStringLiteral("Направление %1").arg(row + 1), QStringLiteral("100"), !last};
    r.total = QStringLiteral("1000");
    r.difference = QStringLiteral("10");
    r.countedCopies = last ? 350 : 1010;
    r.stops = {{r.startedAt.addSecs(60), r.startedAt.addSecs(130), QStringLiteral("ожидание")},
               {r.startedAt.addSecs(200), r.startedAt.addSecs(270), QString()}};
    fillNumbersFromTexts(r);
    return r;
}

QList<CountSample> timeline(const RunRecord &r)
{
    QList<CountSample> points;
    for (int p = 0; p < pointsPerSession; ++p)
        points << CountSample{r.startedAt.addSecs(10 * p), 150 * p, 58.1 * p};
    return points;
}

// Made once per size, in memory where the machine has a tmpfs; each measurement opens a copy.
// Its queue for a shared journal is empty, as a press's with none named keeps it.
class FilledJournal
{
public:
    explicit FilledJournal(int sessions) : m_folder(folderTemplate())
    {
        {
            JournalDatabase journal(file());
            journal.openForWriting();
            for (int i = 0; i < sessions; ++i) {
                const RunRecord r = session(i, sessions);
                journal.save(r, timeline(r));
            }
            journal.foldWriteAheadLog();
        }
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-queue"));
            db.setDatabaseName(file());
            db.open();
            QSqlQuery(db).exec(QStringLiteral("DELETE FROM server_outbox"));
            QSqlQuery(db).exec(QStringLiteral("VACUUM"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench-queue"));
    }

    QString file() const { return m_folder.filePath(QStringLiteral("journal.sqlite")); }

private:
    static QString folderTemplate()
    {
        const QString memory = QStringLiteral("/dev/shm");
        return QDir(QDir(memory).exists() ? memory : QDir::tempPath()).filePath(QStringLiteral("dravo-bench-XXXXXX"));
    }

    QTemporaryDir m_folder;
};

const FilledJournal &filledJournal(int sessions)
{
    static std::map<int, std::unique_ptr<FilledJournal>> made;
    auto &journal = made[sessions];
    if (!journal)
        journal = std::make_unique<FilledJournal>(sessions);
    return *journal;
}

enum class Answer { LastSession, UnfinishedJob };

void journalStart(benchmark::State &state, Answer answer)
{
    const int sessions = int(state.range(0));
    const QString made = filledJournal(sessions).file();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("journal.sqlite"));
    JournalSettings settings;
    settings.press = QStringLiteral("Ротация 1");
    for (auto _ : state) {
        state.PauseTiming();
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(file + QLatin1String(suffix));
        QFile::copy(made, file);
        bool found = false;
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        auto journal = std::make_unique<Journal>(file, settings, systemClock());
        QObject::connect(journal.get(), &Journal::unfinishedJobFound, [&] { found = true; });
        if (answer == Answer::LastSession) {
            const auto last = journal->lastSession();
            state.SetIterationTime(clock.nsecsElapsed() / 1e9);
            if (sessions > 0 && (!last || last->id != QStringLiteral("bench-%1").arg(sessions - 1)))
                state.SkipWithError("the last session was not answered");
        } else {
            // Queued behind the opening, which looks for the unfinished job as it ends.
            journal->waitUntilWritten();
            state.SetIterationTime(clock.nsecsElapsed() / 1e9);
            QCoreApplication::processEvents();
            if (found != (sessions > 0))
                state.SkipWithError("the unfinished job was not answered");
        }
        state.PauseTiming();
        journal.reset();
        // A check of the whole file left running is not to weigh on the next start.
        while (WorkerThread::anyLeftRunning())
            QThread::msleep(10);
        state.ResumeTiming();
    }
}

void journalStartToLastSession(benchmark::State &state)
{
    journalStart(state, Answer::LastSession);
}

void journalStartToUnfinishedJob(benchmark::State &state)
{
    journalStart(state, Answer::UnfinishedJob);
}

} // namespace

BENCHMARK(journalStartToLastSession)
    ->Arg(0)->Arg(10'000)->Arg(100'000)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(journalStartToUnfinishedJob)
    ->Arg(0)->Arg(10'000)->Arg(100'000)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace dravo
