// The cost of one counter message handled in-process, handed to the line's thread as the
// port hands on a read in Counting mode: framed and decoded there, carried across to the
// window's thread, every field and change handler the message reaches updated, the
// journal's timeline and the press speed noted. Also with an error of the device's on the
// status line, as in the five seconds after one, while every good message asks whether it
// is past yet.

#include "bench/LineWriter.h"
#include "controls/TextField.h"
#include "counting/CounterChannel.h"
#include "operator/StatusLine.h"
#include "testkit/ProgramHarness.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace dravo {

using namespace Qt::StringLiterals;

namespace {

// Enough rising counts that every message changes the fields it writes and the counter
// is seldom seen to start again.
constexpr int ringSize = 1 << 16;

enum class Messages { CopiesOnly, LengthOnly, Pair };
enum class StatusLineShows { Nothing, AnError };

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

bool showsErrorAsNews(const StatusLine &line)
{
    return !line.lastMessage().isEmpty() && !line.showsPastError();
}

void handleReads(benchmark::State &state, Messages kind, StatusLineShows shows = StatusLineShows::Nothing)
{
    ProgramHarness app;
    // Counting, so the journal records the session as it would on the press.
    app.linkCom1ToDevice();
    app.start();
    app.clickMode();
    CounterChannel &line = app.port();
    if (!line.isOpen()) {
        state.SkipWithError("the port did not open");
        return;
    }
    if (shows == StatusLineShows::AnError) {
        line.receive("EX12?\r"_ba);
        line.waitForReads();
        if (!showsErrorAsNews(app.statusLine())) {
            state.SkipWithError("the bad message showed no error");
            return;
        }
    }
    const auto ring = messageRing(kind);
    std::size_t next = 0;
    // The window takes what has crossed every so often, as its event loop would; the
    // hop itself is in every message's time.
    constexpr int readsPerTurn = 64;
    int sinceTurn = 0;
    for (auto _ : state) {
        line.receive(ring[next]);
        next = (next + 1) % ring.size();
        if (++sinceTurn == readsPerTurn) {
            line.waitForReads();
            sinceTurn = 0;
        }
    }
    line.waitForReads();
    if (kind != Messages::LengthOnly) {
        const std::size_t lastCopy = (next + ring.size() - 1) % ring.size() + 1;
        state.counters["all_handled"] = app.countField().text() == QString::number(lastCopy) ? 1 : 0;
    }
    const int perRead = int(ring.front().count('\r'));
    // Seconds per message: the pair's read holds two.
    state.counters["per_message"] = benchmark::Counter(
        perRead, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    if (shows == StatusLineShows::AnError && !showsErrorAsNews(app.statusLine()))
        state.SkipWithError("the error went past during the run: it no longer measures the five seconds after it");
    if (!app.errorBoxes().isEmpty())
        state.SkipWithError("a message opened an error box");
}

} // namespace

BENCHMARK_CAPTURE(handleReads, EX, Messages::CopiesOnly)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(handleReads, ME, Messages::LengthOnly)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(handleReads, EX_after_an_error, Messages::CopiesOnly, StatusLineShows::AnError)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(handleReads, ME_EX_pair, Messages::Pair)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace dravo
