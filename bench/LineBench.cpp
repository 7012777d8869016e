// Messages written into a pseudo-terminal by another thread while the program counts them
// in Counting mode: messages handled per second, and how long after its last byte was
// written the count field shows a copy.

#include "bench/LineWriter.h"
#include "controls/TextField.h"
#include "counting/CounterChannel.h"
#include "testkit/ProgramHarness.h"

#include <QLineEdit>

#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace dravo {

namespace {

constexpr int fullSpeedMessages = 100'000;
// Paced at 9600 bit/s a message takes about 7 ms, so 100,000 would take twelve minutes.
constexpr int defaultPacedMessages = 2'000;

// The environment variable counts in the paced run alone. Unset, unreadable as an integer, zero or
// negative, it leaves the default: "500" gives 500 messages, "abc" or "-5" gives 2,000.
int messagesToSend(bool paced)
{
    if (!paced)
        return fullSpeedMessages;
    bool given = false;
    const int messages = qEnvironmentVariableIntValue("BENCH_PACED_MESSAGES", &given);
    return given && messages > 0 ? messages : defaultPacedMessages;
}

// Takes its own copy of the values because nth_element reorders them. The rank is rounded down:
// with 1,000 values and 0.99 it is 0.99 × 999 = 989.01, so index 989. No values give -1, which
// cannot pass for a latency.
double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return -1;
    const auto at = values.begin() + std::ptrdiff_t(fraction * double(values.size() - 1));
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

void countThroughLine(benchmark::State &state, bool paced)
{
    // Each copy is two messages, "ME" and "EX", so 100,000 messages are 50,000 copies.
    const int copies = messagesToSend(paced) / 2;
    for (auto _ : state) {
        LineWriter writer;
        ProgramHarness app;
        app.linkPort(1, writer.slavePath());
        app.start();
        app.clickMode();
        if (!app.port().isOpen()) {
            state.SkipWithError("the port did not open");
            return;
        }

        // Indexed by copy number, with element 0 unused. A copy the field never showed stays empty
        // and is left out of the latencies.
        std::vector<std::optional<BenchClock::time_point>> shownAt(copies + 1);
        QEventLoop loop;
        QObject::connect(&app.countField(), &TextField::changed, &loop, [&] {
            const int copy = app.countField().text().toInt();
            if (copy < 1 || copy > copies)
                return;
            shownAt[copy] = BenchClock::now();
            if (copy == copies)
                loop.quit();
        });
        // Ends the wait if the last copy is never shown; the counters below then tell how far the
        // count came.
        QTimer::singleShot(std::chrono::minutes(15), &loop, &QEventLoop::quit);

        const auto begin = BenchClock::now();
        writer.start(copies, paced);
        loop.exec();
        const std::chrono::duration<double> elapsed = BenchClock::now() - begin;
        // The writer's times are stored without a lock, so they may be read only once its thread
        // has ended.
        writer.join();
        state.SetIterationTime(elapsed.count());

        std::vector<double> latencies;
        for (int copy = 1; copy <= copies; ++copy) {
            if (shownAt[copy])
                latencies.push_back(std::chrono::duration<double, std::micro>(*shownAt[copy] - writer.writtenAt(copy)).count());
        }
        state.counters["messages"] = 2.0 * copies;
        state.counters["messages_per_s"] = 2.0 * copies / elapsed.count();
        state.counters["latency_p50_us"] = percentile(latencies, 0.5);
        state.counters["latency_p99_us"] = percentile(latencies, 0.99);
        state.counters["counts_shown"] = double(latencies.size());
        state.counters["all_handled"] = app.countField().text() == QString::number(copies) ? 1 : 0;
        state.counters["error_boxes"] = double(app.errorBoxes().size());
    }
}

} // namespace

// One iteration is a whole run. Manual time keeps building the program and opening the port out of
// the result.
BENCHMARK_CAPTURE(countThroughLine, full_speed, false)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(countThroughLine, paced_9600, true)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace dravo
