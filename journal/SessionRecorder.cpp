#include "journal/SessionRecorder.h"

#include "journal/Journal.h"

#include <QUuid>

#include <algorithm>

namespace dravo {

namespace {

// How fast each figure can move, from the press's top speed in copies an hour: its paper at
// two metres a copy (a copy takes one or two cut-offs of about 0,6 m), across 2,5 m, wider
// than the widest format. The margin is 500 copies' worth: a change of a bit below it is
// not seen, and no message comes that late.
constexpr qint64 MarginCopies = 500;
constexpr double MetresPerCopy = 2.0;
constexpr double WidestWebMetres = 2.5;

CounterReadings::Speed copiesSpeed(qint64 topSpeedPerHour)
{
    return {double(topSpeedPerHour), MarginCopies};
}

CounterReadings::Speed linearHundredthsSpeed(qint64 topSpeedPerHour)
{
    return {topSpeedPerHour * MetresPerCopy * 100, qint64(MarginCopies * MetresPerCopy * 100)};
}

CounterReadings::Speed squareHundredthsSpeed(qint64 topSpeedPerHour)
{
    return {topSpeedPerHour * MetresPerCopy * WidestWebMetres * 100,
            qint64(MarginCopies * MetresPerCopy * WidestWebMetres * 100)};
}

// A timeline point's metres as the record's own are kept: from the hundredths, 0 for none.
double metresOf(const std::optional<qint64> &hundredths)
{
    return hundredths ? double(*hundredths) / 100 : 0.0;
}

} // namespace

SessionRecorder::SessionRecorder(Journal &journal, Snapshot snapshot, Clock clock,
                                 std::chrono::milliseconds sampleEvery, std::chrono::milliseconds writeEvery,
                                 std::optional<std::chrono::milliseconds> shortestStop)
    : m_journal(journal), m_snapshot(std::move(snapshot)), m_clock(std::move(clock)), m_sampleEvery(sampleEvery),
      m_shortestStop(shortestStop.value_or(journal.settings().shortestStop))
{
    m_writeTimer.setInterval(writeEvery);
    // Changed or not, the open session is written each time: the shared journal learns
    // the press is still there, its speed and its silent line.
    connect(&m_writeTimer, &QTimer::timeout, this, &SessionRecorder::write);
}

void SessionRecorder::sessionOpened(const QString &portName, const QString &devicePath)
{
    m_started = m_snapshot();
    m_started.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_started.press = m_journal.settings().press;
    m_started.startedAt = m_clock();
    m_started.portName = portName;
    m_started.devicePath = devicePath;
    m_started.countAtStart = m_started.countAtEnd;
    m_started.numbers.countAtStart = m_started.numbers.countAtEnd;
    // Where the journal last knew the counter, and when: the window shows 0 after a start
    // of the program, the counter its own count.
    const RunRecord known = m_journal.lastSession().value_or(m_started);
    const qint64 knownAt = known.endedAt.isValid() ? -std::max<qint64>(known.endedAt.msecsTo(m_started.startedAt), 0) : 0;
    const auto startOf = [](const std::optional<qint64> &known, const std::optional<qint64> &shown) {
        return known ? known : shown; // a text of the journal's that is no number: the window's
    };
    const qint64 top = m_journal.settings().topSpeedPerHour;
    m_sessionTime.start();
    const RunNumbers &knownNumbers = known.numbers;
    const RunNumbers &shownNumbers = m_started.numbers;
    m_copies = CounterReadings(copiesSpeed(top), startOf(knownNumbers.countAtEnd, shownNumbers.countAtEnd), knownAt);
    m_linearHundredths = CounterReadings(linearHundredthsSpeed(top),
                                         startOf(knownNumbers.linearHundredths, shownNumbers.linearHundredths), knownAt);
    m_squareHundredths = CounterReadings(squareHundredthsSpeed(top),
                                         startOf(knownNumbers.squareHundredths, shownNumbers.squareHundredths), knownAt);
    m_deviceErrors = 0;
    m_newSamples.clear();
    m_sampleTaken = false;
    m_lastSampleCount.reset();
    m_goodFrom = QDateTime();
    m_wasteCopies = m_wasteLinearHundredths = m_wasteSquareHundredths = 0;
    m_lastCount = shownNumbers.countAtEnd;
    m_linearHundredthsNow = shownNumbers.linearHundredths;
    m_squareHundredthsNow = shownNumbers.squareHundredths;
    countMovedOn();
    m_stops.clear();
    m_stoppedSeconds = 0;
    m_recording = true;
    takeSample();
    write();
    m_writeTimer.start();
}

void SessionRecorder::countChanged(qint64 count)
{
    if (!m_recording)
        return;
    const CounterReadings::Verdict verdict = m_copies.take(count, m_sessionTime.elapsed());
    if (verdict.doubtful)
        emit doubtfulCountSkipped(*verdict.doubtful);
    if (verdict.restarted)
        emit counterRestarted(verdict.restarted->first, verdict.restarted->second);
    if (count != m_lastCount) {
        // The clock is asked only when the press stood: not at every message.
        if (standing() >= std::min(m_sampleEvery, m_shortestStop)) {
            const QDateTime now = m_clock();
            pointWhereStandingBegan(now);
            if (standing() >= m_shortestStop)
                endStandingAt(now);
        }
        m_lastCount = count;
        countMovedOn();
    }
    if (!m_sampleTaken || std::chrono::milliseconds(m_sinceSample.elapsed()) >= m_sampleEvery)
        takeSample();
}

void SessionRecorder::metresChanged(qint64 linearHundredths, qint64 squareHundredths)
{
    if (!m_recording)
        return;
    // Each is a reading of its own only when it moved: the other may have moved alone.
    if (std::exchange(m_linearHundredthsNow, linearHundredths) != linearHundredths)
        m_linearHundredths.take(linearHundredths, m_sessionTime.elapsed());
    if (std::exchange(m_squareHundredthsNow, squareHundredths) != squareHundredths)
        m_squareHundredths.take(squareHundredths, m_sessionTime.elapsed());
}

void SessionRecorder::deviceErrorShown()
{
    if (!m_recording)
        return;
    ++m_deviceErrors;
}

bool SessionRecorder::markGood()
{
    if (!m_recording)
        return false;
    m_goodFrom = m_clock();
    m_wasteCopies = m_copies.total();
    m_wasteLinearHundredths = m_linearHundredths.total();
    m_wasteSquareHundredths = m_squareHundredths.total();
    write();
    return true;
}

void SessionRecorder::endStandingAt(const QDateTime &now)
{
    m_stops << PressStop{standingSince(now), now, {}};
    m_stoppedSeconds += m_stops.last().seconds();
}

QDateTime SessionRecorder::standingSince(const QDateTime &now)
{
    if (!m_standingSince.isValid())
        m_standingSince = now.addMSecs(-m_sinceCountChanged.elapsed());
    return m_standingSince;
}

void SessionRecorder::countMovedOn()
{
    m_linearWhenCountChanged = m_linearHundredthsNow;
    m_sinceCountChanged.start();
    m_standingSince = QDateTime();
}

bool SessionRecorder::pointWhereStandingBegan(const QDateTime &now)
{
    if (!m_lastCount || m_lastSampleCount == m_lastCount || standing() < m_sampleEvery)
        return false;
    m_newSamples << CountSample{standingSince(now), *m_lastCount,
                                metresOf(m_linearWhenCountChanged)};
    m_lastSampleCount = m_lastCount;
    return true;
}

void SessionRecorder::sessionClosed(SessionEnd end)
{
    if (!m_recording)
        return;
    m_writeTimer.stop();
    // Standing until the end is a stop too.
    const QDateTime now = m_clock();
    const bool stood = pointWhereStandingBegan(now);
    if (standing() >= m_shortestStop)
        endStandingAt(now);
    countMovedOn();
    // The timeline ends where the record does.
    const auto count = m_snapshot().numbers.countAtEnd;
    if (count && (count != m_lastSampleCount || stood))
        takeSample();
    RunRecord record = currentRecord();
    record.end = end;
    m_journal.save(record, std::exchange(m_newSamples, {}));
    m_recording = false;
}

RunRecord SessionRecorder::currentRecord()
{
    RunRecord record = m_snapshot();
    record.id = m_started.id;
    record.press = m_started.press;
    record.startedAt = m_started.startedAt;
    record.endedAt = m_clock();
    record.portName = m_started.portName;
    record.devicePath = m_started.devicePath;
    record.countAtStart = m_started.countAtStart;
    record.numbers.countAtStart = m_started.numbers.countAtStart;
    record.deviceErrors = m_deviceErrors;
    record.countedCopies = m_copies.total();
    record.countedLinearHundredths = m_linearHundredths.total();
    record.countedSquareHundredths = m_squareHundredths.total();
    record.goodFrom = m_goodFrom;
    record.wasteCopies = m_wasteCopies;
    record.wasteLinearHundredths = m_wasteLinearHundredths;
    record.wasteSquareHundredths = m_wasteSquareHundredths;
    record.stops = m_stops;
    record.stoppedSeconds = m_stoppedSeconds;
    // The stop under way, ended for now at this moment: a crash leaves it ended at the last
    // moment known, with its start kept for a reason to be given to it.
    if (standing() >= m_shortestStop) {
        record.stops << PressStop{standingSince(record.endedAt), record.endedAt, {}};
        record.stoppedSeconds += record.stops.last().seconds();
    }
    return record;
}

void SessionRecorder::takeSample()
{
    const RunRecord now = m_snapshot();
    const auto count = now.numbers.countAtEnd;
    if (!count)
        return;
    m_newSamples << CountSample{m_clock(), *count, metresOf(now.numbers.linearHundredths)};
    m_sinceSample.start();
    m_sampleTaken = true;
    m_lastSampleCount = count;
}

void SessionRecorder::write()
{
    // The point where the count began to stand is kept as it stands, not only once it moves on.
    if (standing() >= m_sampleEvery)
        pointWhereStandingBegan(m_clock());
    m_journal.save(currentRecord(), std::exchange(m_newSamples, {}));
}

} // namespace dravo
