// The cost of one counter message handled in-process, handed on as the port hands on a
// read in Counting mode: framed, decoded, every field and change handler the message
// reaches updated, the journal's timeline and the press speed noted.

#include "bench/LineWriter.h"
#include "port/CounterPort.h"
#include "testkit/ProgramHarness.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Enough distinct counts that every message changes the fields it writes.
constexpr int ringSize = 4096;

enum class Messages { CopiesOnly, LengthOnly, Pair };

// Reads of whole messages, each with its carriage return.
std::vector<QByteArray> messageRing(Messages kind)
{
    std::vector<QByteArray> ring;
    for (int copy = 1; copy <= ringSize; ++copy) {
        QList<QByteArray> pair = copyMessages(copy).split('\r');
        pair.removeLast();
        if (kind == Messages::CopiesOnly)
            pair.removeFirst();
        if (kind == Messages::LengthOnly)
            pair.removeLast();
        ring.push_back(pair.join('\r') + '\r');
    }
    return ring;
}

void handleReads(benchmark::State &state, Messages kind)
{
    ProgramHarness app;
    // Counting, so the journal records the session as it would on the press.
    app.linkCom1ToDevice();
    app.start();
    app.clickMode();
    CounterPort &port = app.port();
    if (!port.isOpen()) {
        state.SkipWithError("the port did not open");
        return;
    }
    const auto ring = messageRing(kind);
    std::size_t next = 0;
    for (auto _ : state) {
        emit port.received(ring[next]);
        next = (next + 1) % ring.size();
    }
    const int perRead = int(ring.front().count('\r'));
    // Seconds per message: the pair's read holds two.
    state.counters["per_message"] = benchmark::Counter(
        perRead, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    if (!app.errorBoxes().isEmpty())
        state.SkipWithError("a message opened an error box");
}

} // namespace

BENCHMARK_CAPTURE(handleReads, EX, Messages::CopiesOnly)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(handleReads, ME, Messages::LengthOnly)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(handleReads, ME_EX_pair, Messages::Pair)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
