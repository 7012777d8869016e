// Labels for every bundle of a 100,000-copy job in 50-copy bundles (2,000 labels), from the
// job's record to the PDF file written, on each layout: A4 sheets of 2 × 4 and 3 × 8, and one
// label a page for a label printer.

#include "dispatch/BundleLabels.h"
#include "journal/RunRecord.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace dravo {

namespace {

RunRecord hundredThousandCopies()
{
    RunRecord job;
    job.startedAt = QDateTime(QDate(2026, 3, 13), QTime(5, 40));
    job.jobName = QStringLiteral("Вечерний город");
    job.bundleSize = QStringLiteral("50");
    const char *const destinations[][2] = {{"ЦЕНТР", "40000"}, {"СЕВЕР", "35000"}, {"Железнодорожный вокзал", "25000"}};
    for (int row = 0; row < 3; ++row)
        job.rows[row] = {QString::fromUtf8(destinations[row][0]), QString::fromUtf8(destinations[row][1]), true};
    fillNumbersFromTexts(job);
    return job;
}

// In memory where the machine has a tmpfs: the disk is not what is measured.
QString scratchFolderTemplate()
{
    const QString memory = QStringLiteral("/dev/shm");
    return QDir(QDir(memory).exists() ? memory : QDir::tempPath()).filePath(QStringLiteral("dravo-bench-XXXXXX"));
}

void labelsPdf(benchmark::State &state)
{
    const auto layout = LabelLayout(state.range(0));
    const RunRecord job = hundredThousandCopies();
    QTemporaryDir folder(scratchFolderTemplate());
    const QString path = folder.filePath(QStringLiteral("labels.pdf"));
    qsizetype labels = 0;
    for (auto _ : state) {
        const QList<BundleLabel> made = bundleLabelsOf(packingListOf(job, job.countedCopies));
        writeLabelsPdf(path, made, layout);
        labels = made.size();
    }
    state.SetLabel(labelLayoutName(layout).toStdString());
    state.counters["labels"] = double(labels);
    state.counters["pages"] = double((labels + labelsPerPage(layout) - 1) / labelsPerPage(layout));
    state.counters["file_kB"] = double(QFile(path).size()) / 1024;
}

} // namespace

BENCHMARK(labelsPdf)->DenseRange(int(LabelLayout::A4TwoByFour), int(LabelLayout::OnePerPage))->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace dravo
