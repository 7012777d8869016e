// Bringing a journal written before the file kept what each session counted (version 2) up
// to date: 10,000 finished runs of a minute each (a point every ten seconds, one in ten
// begun above zero, one in twenty with a counter that started again) counted from their
// timelines, and each interrupted one's chart ended at its record; from opening the file to
// the journal ready for writing.

#include "journal/JournalDatabase.h"
#include "testkit/EarlierJournal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace dravo {

namespace {

constexpr int runCount = 10000;
constexpr int pointsPerRun = 7;

// Made once, in memory where the machine has a tmpfs; each measurement migrates a copy.
class VersionTwoFile
{
public:
    VersionTwoFile() : m_folder(folderTemplate())
    {
        VersionTwoJournal journal(file());
        journal.begin();
        const QDateTime first(QDate(2026, 12, 1), QTime(8, 0));
        for (int i = 0; i < runCount; ++i) {
            RunRecord r;
            r.id = QStringLiteral("bench-%1").arg(i);
            r.press = QStringLiteral("Ротация 1");
            r.startedAt = first.addSecs(i * 70);
            r.endedAt = r.startedAt.addSecs(60);
            r.end = i % 13 == 0 ? SessionEnd::Interrupted : SessionEnd::Operator;
            r.runText = QStringLiteral("1000");
            r.bundleSize = QStringLiteral("100");
            r.format = QStringLiteral("84");
            const qint64 start = i % 10 == 0 ? 500 : 0;
            QList<CountSample> points;
            qint64 count = start;
            for (int p = 0; p < pointsPerRun; ++p) {
                count = i % 20 == 0 && p == 3 ? 5 : count + 20;
                points << CountSample{r.startedAt.addSecs(10 * p), count, count * 0.387359};
            }
            r.countAtStart = QString::number(start);
            r.countAtEnd = QString::number(count + 3);
            r.linearMetres = QString::number((count + 3) * 0.387359, 'f', 2).replace(u'.', u',');
            journal.save(r, points);
        }
        journal.commit();
    }

    QString file() const { return m_folder.filePath(QStringLiteral("journal-v2.sqlite")); }

private:
    static QString folderTemplate()
    {
        const QString memory = QStringLiteral("/dev/shm");
        return QDir(QDir(memory).exists() ? memory : QDir::tempPath()).filePath(QStringLiteral("dravo-bench-XXXXXX"));
    }

    QTemporaryDir m_folder;
};

void migrateVersionTwo(benchmark::State &state)
{
    static const VersionTwoFile earlier;
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("journal.sqlite"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(file);
        QFile::copy(earlier.file(), file);
        state.ResumeTiming();
        JournalDatabase journal(file);
        journal.openForWriting();
        state.PauseTiming();
        // 20 copies a point from the count at the start, 3 more to the end.
        if (!journal.isWritable() || journal.record(QStringLiteral("bench-1")).countedCopies != 7 * 20 + 3) {
            state.SkipWithError("the journal was not brought up to date");
            break;
        }
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(migrateVersionTwo)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace dravo
