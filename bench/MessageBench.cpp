// The cost of one counter message handled in-process, as the port's read handler runs it:
// every field and change handler the message reaches is updated.

#include "bench/BenchProgram.h"
#include "bench/LineWriter.h"

#include "controls/ErrorReport.h"
#include "counting/CounterMessages.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Enough distinct counts that every message changes the fields it writes.
constexpr int ringSize = 4096;

enum class Messages { CopiesOnly, LengthOnly, Pair };

std::vector<QList<QByteArray>> messageRing(Messages kind)
{
    std::vector<QList<QByteArray>> ring;
    for (int copy = 1; copy <= ringSize; ++copy) {
        QList<QByteArray> pair = copyMessages(copy).split('\r');
        pair.removeLast();
        if (kind == Messages::CopiesOnly)
            pair.removeFirst();
        if (kind == Messages::LengthOnly)
            pair.removeLast();
        ring.push_back(pair);
    }
    return ring;
}

void handleReads(benchmark::State &state, Messages kind)
{
    BenchProgram program;
    TForm1 &form = program.start();
    CounterMessages &counter = form.counterMessages();
    const auto ring = messageRing(kind);
    const ErrorRoute toStatus([](const QString &) {});
    std::size_t next = 0;
    for (auto _ : state) {
        for (const QByteArray &message : ring[next])
            runHandler([&] { counter.handleMessage(message); });
        runHandler([&] { counter.recompute(); });
        next = (next + 1) % ring.size();
    }
    const int perRead = int(ring.front().size());
    // Seconds per message: the pair's read holds two.
    state.counters["per_message"] = benchmark::Counter(
        perRead, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    if (!program.errorBoxes().isEmpty())
        state.SkipWithError("a message opened an error box");
}

} // namespace

BENCHMARK_CAPTURE(handleReads, EX, Messages::CopiesOnly)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(handleReads, ME, Messages::LengthOnly)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(handleReads, ME_EX_pair, Messages::Pair)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
