// The counting rule against counter sequences as a line delivers them, bad messages included.
#include "journal/CounterReadings.h"

#include <QList>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

namespace dravo {

namespace {

// A reading and the moment it came, in milliseconds.
using Reading = std::pair<qint64, qint64>;

// From `from` to `to` in steps of `step`, one a second from `atMs`.
QList<Reading> climb(qint64 from, qint64 to, qint64 step, qint64 atMs)
{
    QList<Reading> readings;
    for (qint64 value = from; value <= to; value += step, atMs += 1000)
        readings << Reading{atMs, value};
    return readings;
}

// One reading a second after the last one.
QList<Reading> then(const QList<Reading> &before, std::initializer_list<qint64> values)
{
    QList<Reading> readings = before;
    for (qint64 value : values)
        readings << Reading{readings.isEmpty() ? 0 : readings.last().first + 1000, value};
    return readings;
}

QList<Reading> thenClimb(const QList<Reading> &before, qint64 from, qint64 to, qint64 step)
{
    return before + climb(from, to, step, before.last().first + 1000);
}

const QList<Reading> upTo4990 = climb(0, 4990, 10, 0);

struct Sequence
{
    const char *name;
    std::optional<qint64> start; // where the count stood before the first reading
    qint64 startAt;              // when it was last heard of
    QList<Reading> readings;
    qint64 counted;
    QList<qint64> doubtful;
    QList<std::pair<qint64, qint64>> restarts;
};

void PrintTo(const Sequence &given, std::ostream *os)
{
    *os << given.name;
}

std::string sequenceName(const ::testing::TestParamInfo<Sequence> &info)
{
    std::string name = info.param.name;
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

// 100 000 copies an hour: 27,8 a second; the steps of 10 a second are well within it.
const CounterReadings::Speed press{100'000, 500};

const Sequence sequences[] = {
    {"genuine reset", 0, 0, thenClimb(climb(0, 600, 10, 0), 5, 15, 5), 600 + 15, {}, {{600, 5}}},
    {"reset to zero", 0, 0, thenClimb(climb(0, 600, 10, 0), 0, 20, 10), 600 + 20, {}, {{600, 0}}},
    {"bit flip down", 0, 0, thenClimb(then(upTo4990, {4980}), 5000, 6000, 10), 6000, {4980}, {}},
    {"bit flip up", 0, 0, thenClimb(then(upTo4990, {9990}), 5000, 6000, 10), 6000, {9990}, {}},
    {"dropped byte", 0, 0, thenClimb(then(upTo4990, {499}), 5000, 6000, 10), 6000, {499}, {}},
    {"doubled digit", 0, 0, thenClimb(then(upTo4990, {49990}), 5000, 6000, 10), 6000, {49990}, {}},
    {"two bad messages in a row", 0, 0, thenClimb(then(upTo4990, {9990, 499}), 5000, 6000, 10), 6000, {9990, 499}, {}},
    // The operator sets the counter back 40: the total goes down by as much.
    {"small real correction", 0, 0, thenClimb(upTo4990, 4950, 5950, 10), 4990 - 40 + 1000, {}, {}},
    {"two resets in a row", 0, 0, thenClimb(thenClimb(climb(0, 600, 10, 0), 5, 300, 5), 3, 100, 1), 600 + 300 + 100, {},
     {{600, 5}, {300, 3}}},
    {"a drop below zero counts nothing below it", 0, 0, then(climb(0, 30, 10, 0), {-5, 2}), 30 + 7, {}, {{30, -5}}},
    // The readings go on from the jump: the counter really is there.
    {"a jump the next readings go on from", 0, 0, thenClimb(climb(0, 1000, 10, 0), 9000, 9100, 10), 9100, {}, {}},
    // The journal last knew the counter at 150 a minute before this session.
    {"first reading of a session goes on from the journal's count", 150, -60'000, climb(151, 400, 1, 0), 250, {}, {}},
    {"first reading of a session after the counter was reset", 150, -60'000, climb(5, 100, 5, 0), 100, {}, {{150, 5}}},
    {"first reading of a session after the press ran an hour unheard", 150, -3'600'000, climb(20'000, 20'100, 10, 0),
     20'100 - 150, {}, {}},
    {"first reading of a session with nothing known before", std::nullopt, 0, climb(10, 30, 10, 0), 20, {}, {}},
    {"a reading waiting when the session ends adds nothing", 0, 0, then(climb(0, 600, 10, 0), {5}), 600, {}, {}},
};

class CountingRule : public ::testing::TestWithParam<Sequence>
{
};

} // namespace

TEST_P(CountingRule, CountsWhatThePressPrinted)
{
    const Sequence &given = GetParam();
    CounterReadings readings(press, given.start, given.startAt);
    QList<qint64> doubtful;
    QList<std::pair<qint64, qint64>> restarts;
    for (const auto &[atMs, value] : given.readings) {
        const CounterReadings::Verdict verdict = readings.take(value, atMs);
        if (verdict.doubtful)
            doubtful << *verdict.doubtful;
        if (verdict.restarted)
            restarts << *verdict.restarted;
    }
    EXPECT_EQ(readings.total(), given.counted);
    EXPECT_EQ(doubtful, given.doubtful);
    EXPECT_EQ(restarts, given.restarts);
}

INSTANTIATE_TEST_SUITE_P(Sequences, CountingRule, ::testing::ValuesIn(sequences), sequenceName);

} // namespace dravo
