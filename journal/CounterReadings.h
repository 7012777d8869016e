#pragma once

#include <QtGlobal>

#include <optional>
#include <utility>

namespace dravo {

// What a figure of the counter (its copies, or a metres field) counted in a session, from its
// readings. A plain 8N1 line has no parity to catch a changed bit: one message with a bit
// flipped, a byte dropped or a digit doubled reads as a drop or a jump that no press made, and
// taken at its word it adds copies never printed. So a reading is taken only when it is one
// the press could have made, or when the next reading shows that it was.
//
// The rule. L is the last reading taken, at the moment tL. A reading r at t continues from a
// reading B read at tB when B <= r <= B + top speed × (t − tB) + margin: no press counts
// backwards, nor faster than it runs (the margin holds what a message read late or the first
// message of a session may carry).
// - r continues from L: it is taken and adds r − L.
// - Otherwise (a drop, or a jump faster than the press) r waits as P, read at tP, and adds
//   nothing yet. The next reading r2 decides, judged from L first (a reading that continues
//   from both is the count going on):
//   - r2 continues from L: P was doubtful. It adds nothing and is told once; r2 is taken.
//   - r2 continues from P: P is confirmed.
//     A jump up adds P − L.
//     A drop to no more than the press could have counted since L (P <= top speed × (tP − tL)
//     + margin) is the counter started again: it adds P (nothing for a P below zero), what the
//     counter counted since it started.
//     A greater drop is the operator's correction of the counter: the total goes down by
//     L − P, never below nothing.
//     Then r2 is taken from P: it adds r2 − P.
//   - Neither: P was doubtful too (told once) and r2 waits in its place.
// The first reading with no L is taken as it is and adds nothing. A session that ends with a
// reading waiting adds nothing for it. A text that is no number is no reading.
class CounterReadings
{
public:
    // How fast the figure can move, in its units an hour, and the margin, in its units.
    struct Speed
    {
        double topPerHour = 0;
        qint64 margin = 0;
    };

    // What a reading showed besides what it added.
    struct Verdict
    {
        std::optional<qint64> doubtful;                        // a reading waiting, now skipped
        std::optional<std::pair<qint64, qint64>> restarted; // the counter started again: from, to
    };

    // No speed: only the order of the readings judges them, for readings whose times are not
    // those the counter sent them at. `since` is the moment of `start` on the readings' clock,
    // in milliseconds.
    explicit CounterReadings(std::optional<Speed> speed = std::nullopt, std::optional<qint64> start = std::nullopt,
                             qint64 since = 0);

    Verdict take(qint64 reading, qint64 atMs);
    Verdict take(std::optional<qint64> reading, qint64 atMs) { return reading ? take(*reading, atMs) : Verdict{}; }

    qint64 total() const { return m_total; }

private:
    struct Reading
    {
        qint64 value = 0;
        qint64 atMs = 0;
    };

    // How far above zero the figure can have got between two moments.
    double reach(qint64 fromMs, qint64 toMs) const;
    bool continues(const Reading &from, const Reading &next) const;

    std::optional<Speed> m_speed;
    std::optional<Reading> m_last;
    std::optional<Reading> m_waiting;
    qint64 m_total = 0;
};

} // namespace dravo
