// The history window on a journal of 10,000 sessions, all in the week it opens on, each
// job counted in three sessions (the mode button pressed twice in it): the time
// from constructing the window to its totals shown (the table read on the reading thread,
// the sessions gathered into jobs, the totals and the shifts added up, the latest job's
// chart read, the window painted).

#include "history/JournalWindow.h"
#include "journal/JournalDatabase.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace dravo {

namespace {

constexpr int runCount = 10000;
constexpr int sessionsOfAJob = 3;

QDateTime benchNow()
{
    return QDateTime(QDate(2026, 3, 13), QTime(12, 0));
}

// Made once, in memory where the machine has a tmpfs: the program writes every run with a
// flush to the disk, which is what this journal is not here to measure.
class BigJournal
{
public:
    BigJournal() : m_folder(folderTemplate())
    {
        JournalDatabase journal(file());
        journal.openForWriting();
        // From the first shift of the week to the benchmark's "now", a run every minute or so.
        const QDateTime first(benchNow().date().addDays(-6), QTime(8, 0));
        const qint64 spacing = first.secsTo(benchNow()) / runCount;
        const QStringList names = {QStringLiteral("ЦЕНТР"), QStringLiteral("СЕВЕР"), QStringLiteral("ЮГ")};
        const QStringList reasons = defaultStopReasons();
        for (int i = 0; i < runCount; ++i) {
            RunRecord r;
            r.id = QStringLiteral("bench-%1").arg(i);
            r.press = QStringLiteral("Ротация 1");
            r.startedAt = first.addSecs(i * spacing);
            r.endedAt = r.startedAt.addSecs(spacing - 5);
            r.end = SessionEnd::Operator;
            r.portName = QStringLiteral("COM1");
            // Each session goes on from where the one before stopped.
            const int job = i / sessionsOfAJob;
            const int session = i % sessionsOfAJob;
            r.runText = QString::number(1200 + job % 50 * 100);
            r.bundleSize = QStringLiteral("100");
            r.format = QStringLiteral("84");
            r.countAtStart = QString::number(session * 400);
            r.countAtEnd = QString::number((session + 1) * 400);
            r.countedCopies = 400;
            r.countedLinearHundredths = 15494;
            r.countedSquareHundredths = 13015;
            r.linearMetres = QStringLiteral("%1,%2").arg(400 + i % 300).arg(i % 100, 2, 10, QLatin1Char('0'));
            r.squareMetres = QStringLiteral("%1,%2").arg(336 + i % 250).arg(i % 97, 2, 10, QLatin1Char('0'));
            for (int row = 0; row < 3; ++row)
                r.rows[row] = {names[row], QStringLiteral("300"), true};
            // Make-ready at each job's start, and two stops a session, one given its reason.
            if (session == 0) {
                r.goodFrom = r.startedAt.addSecs(60);
                r.wasteCopies = 25;
                r.wasteLinearHundredths = 968;
                r.wasteSquareHundredths = 813;
            }
            r.stops = {{r.startedAt.addSecs(15), r.startedAt.addSecs(80), reasons[i % reasons.size()]},
                       {r.endedAt.addSecs(-75), r.endedAt.addSecs(-10), {}}};
            r.stoppedSeconds = 130;
            fillNumbersFromTexts(r);
            journal.save(r, {{r.startedAt, 0, 0}, {r.startedAt.addSecs(10), 200, 77.5}, {r.endedAt, 1000, 387.4}});
        }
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

void openHistory(benchmark::State &state)
{
    static const BigJournal journal;
    JournalSettings settings;
    settings.press = QStringLiteral("Ротация 1");
    settings.shiftStarts = {QTime(8, 0), QTime(20, 0)};
    const Clock clock = [] { return benchNow(); };
    const QString expected = QStringLiteral("Итого: тиражей %1, сеансов %2;")
                                 .arg((runCount + sessionsOfAJob - 1) / sessionsOfAJob)
                                 .arg(runCount);
    for (auto _ : state) {
        auto window = std::make_unique<JournalWindow>(nullptr, journal.file(), settings, clock);
        window->show();
        // Each answer comes as an event; the timer ends a wait for one that never comes.
        const QDeadlineTimer deadline(10000);
        QTimer::singleShot(10000, window.get(), [] {});
        while (window->isReading() && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QApplication::processEvents();
        const auto *totals = window->findChild<QLabel *>(QStringLiteral("rangeTotals"));
        if (!totals || !totals->isVisible() || !totals->text().startsWith(expected)) {
            state.SkipWithError("the totals do not show every run");
            break;
        }
        state.PauseTiming();
        window.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

// The shift report of the busiest whole day of that journal (about 1,400 sessions with their
// stops) written as PDF, from the history window showing that day.
void shiftReportOfADay(benchmark::State &state)
{
    static const BigJournal journal;
    JournalSettings settings;
    settings.press = QStringLiteral("Ротация 1");
    settings.shiftStarts = {QTime(8, 0), QTime(20, 0)};
    const Clock clock = [] { return benchNow(); };
    JournalWindow window(nullptr, journal.file(), settings, clock);
    window.show();
    const QDate day = benchNow().date().addDays(-2);
    window.findChild<QDateEdit *>(QStringLiteral("fromDate"))->setDate(day);
    window.findChild<QDateEdit *>(QStringLiteral("toDate"))->setDate(day);
    window.showRange();
    const QDeadlineTimer deadline(20000);
    QTimer::singleShot(20000, &window, [] {});
    while (window.isReading() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QApplication::processEvents();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("day.pdf"));
    for (auto _ : state)
        window.writeReport(path);
    state.counters["bytes"] = double(QFileInfo(path).size());
}

} // namespace

BENCHMARK(shiftReportOfADay)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(openHistory)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace dravo
