#include "accounting/SessionShifts.h"

#include "journal/CounterReadings.h"

#include <algorithm>
#include <cmath>

namespace dravo {

namespace {

struct Piece
{
    ShiftCalendar::Shift shift;
    QDateTime from;
    QDateTime to;
};

// A shift's end as the session's own clock reads it: a session is put in its shifts by the
// wall-clock time it carries, whatever this machine's zone.
QDateTime endOnSessionClock(const ShiftCalendar &calendar, const ShiftCalendar::Shift &shift, const QDateTime &start)
{
    const QDateTime end = calendar.ends(shift);
    QDateTime onSessionClock = start;
    onSessionClock.setDate(end.date());
    onSessionClock.setTime(end.time());
    return onSessionClock;
}

QList<Piece> piecesOf(const RunRecord &session, const ShiftCalendar &calendar)
{
    QList<Piece> pieces = {{calendar.shiftOf(session.startedAt), session.startedAt, session.endedAt}};
    if (!session.startedAt.isValid() || !(session.startedAt < session.endedAt))
        return pieces;
    while (true) {
        Piece &last = pieces.last();
        const QDateTime boundary = endOnSessionClock(calendar, last.shift, session.startedAt);
        if (!(last.from < boundary) || !(boundary < session.endedAt))
            return pieces;
        last.to = boundary;
        pieces << Piece{calendar.shiftOf(boundary), boundary, session.endedAt};
    }
}

qint64 overlapSeconds(const PressStop &stop, const Piece &piece)
{
    const QDateTime from = std::max(stop.startedAt, piece.from);
    const QDateTime to = std::min(stop.endedAt, piece.to);
    return from < to ? from.secsTo(to) : 0;
}

// What the counter had counted at each boundary, from the timeline's last point at or
// before it; the last entry is the session's own figure.
QList<qint64> copiesCountedBy(const RunRecord &session, const QList<CountSample> &timeline, const QList<Piece> &pieces)
{
    QList<qint64> counted;
    // The points are judged as the session's copies were, by their order alone: the session's
    // own total bounds what they give.
    CounterReadings copies(std::nullopt, session.numbers.countAtStart);
    qsizetype next = 0;
    for (qsizetype piece = 0; piece + 1 < pieces.size(); ++piece) {
        while (next < timeline.size() && !(pieces[piece].to < timeline[next].at)) {
            copies.take(timeline[next].count, timeline[next].at.toMSecsSinceEpoch());
            ++next;
        }
        const qint64 before = counted.isEmpty() ? 0 : counted.last();
        counted << std::clamp(copies.total(), before, std::max(before, session.countedCopies));
    }
    counted << session.countedCopies;
    return counted;
}

// A figure shared out as the cumulative steps of another: its part up to each step, the
// whole figure at the last, so the parts add up to it exactly.
QList<qint64> inProportion(qint64 figure, const QList<qint64> &cumulative)
{
    QList<qint64> parts;
    const qint64 whole = cumulative.last();
    qint64 before = 0;
    for (qsizetype i = 0; i < cumulative.size(); ++i) {
        const bool last = i + 1 == cumulative.size();
        const qint64 at = last ? figure
                         : whole > 0 ? std::llround(double(figure) * double(cumulative[i]) / double(whole))
                                     : 0;
        parts << at - before;
        before = at;
    }
    return parts;
}

QList<qint64> differences(const QList<qint64> &cumulative)
{
    QList<qint64> parts;
    qint64 before = 0;
    for (const qint64 at : cumulative) {
        parts << at - before;
        before = at;
    }
    return parts;
}

} // namespace

bool crossesShifts(const RunRecord &session, const ShiftCalendar &calendar)
{
    return piecesOf(session, calendar).size() > 1;
}

QList<SessionShare> sharesByShift(const RunRecord &session, const QList<CountSample> &timeline,
                                  const ShiftCalendar &calendar)
{
    const QList<Piece> pieces = piecesOf(session, calendar);
    QList<SessionShare> shares;
    const bool timed = session.startedAt.isValid() && session.startedAt < session.endedAt;
    const qint64 duration = timed ? session.startedAt.secsTo(session.endedAt) : 0;
    const qint64 stood = std::clamp<qint64>(session.stoppedSeconds, 0, duration);

    // Copies where they were counted; with no timeline, all where the session began.
    QList<qint64> copiesUpTo;
    if (timeline.isEmpty())
        copiesUpTo = QList<qint64>(pieces.size(), session.countedCopies);
    else
        copiesUpTo = copiesCountedBy(session, timeline, pieces);
    QList<qint64> wasteUpTo;
    for (const qint64 copies : copiesUpTo)
        wasteUpTo << std::min(copies, session.wasteCopies);
    wasteUpTo.last() = session.wasteCopies;
    const QList<qint64> copies = differences(copiesUpTo);
    const QList<qint64> waste = differences(wasteUpTo);
    const QList<qint64> linear = inProportion(session.countedLinearHundredths, copiesUpTo);
    const QList<qint64> square = inProportion(session.countedSquareHundredths, copiesUpTo);
    const QList<qint64> wasteLinear = inProportion(session.wasteLinearHundredths, wasteUpTo);
    const QList<qint64> wasteSquare = inProportion(session.wasteSquareHundredths, wasteUpTo);

    qint64 timeLeft = duration;
    qint64 stoodLeft = stood;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const Piece &piece = pieces[i];
        const bool last = i + 1 == pieces.size();
        SessionShare share;
        share.shift = piece.shift;
        const qint64 length = last ? timeLeft : std::min(timeLeft, piece.from.secsTo(piece.to));
        // A stop under way at the end of an open session is in its stopped time and not
        // yet among its stops: it falls in the last shift, with what rounding leaves.
        qint64 stopped = stoodLeft;
        if (!last) {
            stopped = 0;
            for (const PressStop &stop : session.stops)
                stopped += overlapSeconds(stop, piece);
        }
        stopped = std::min({stopped, stoodLeft, length});
        timeLeft -= length;
        stoodLeft -= stopped;
        share.stopSeconds = stopped;
        share.runSeconds = length - stopped;
        share.counted.copies = copies[i];
        share.counted.linearHundredths = linear[i];
        share.counted.squareHundredths = square[i];
        share.counted.wasteCopies = waste[i];
        share.counted.wasteLinearHundredths = wasteLinear[i];
        share.counted.wasteSquareHundredths = wasteSquare[i];
        share.counted.stoppedSeconds = stopped;
        shares << share;
    }
    return shares;
}

} // namespace dravo
