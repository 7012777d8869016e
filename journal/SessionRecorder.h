#pragma once

#include "journal/CounterReadings.h"
#include "journal/RunRecord.h"
#include "storage/Clock.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

namespace dravo {

class Journal;

// Keeps the journal's record of the counting session under way. The window hands it what
// it shows (the snapshot) and each new text of the count and the two metres fields; per
// message it does no more than judge what the counter moved (CounterReadings) and note
// whether a timeline point is due, and the record goes to the journal every few seconds and
// when the session ends. A session's figures go on from where the journal last knew them,
// not from what the window shows at its start: the counter did not forget its count because
// the program ended.
class SessionRecorder : public QObject
{
    Q_OBJECT
public:
    // The window's figures and rows as a record, with the numbers behind them; the recorder
    // adds id, press, times, port, end, errors and what was counted.
    using Snapshot = std::function<RunRecord()>;

    static constexpr std::chrono::seconds SampleEvery{10};
    static constexpr std::chrono::seconds WriteEvery{5};

    // A stop is the count unchanged for `shortestStop`; none given: as the journal's settings say.
    SessionRecorder(Journal &journal, Snapshot snapshot, Clock clock,
                    std::chrono::milliseconds sampleEvery = SampleEvery, std::chrono::milliseconds writeEvery = WriteEvery,
                    std::optional<std::chrono::milliseconds> shortestStop = std::nullopt);

    void sessionOpened(const QString &portName, const QString &devicePath);
    // The run's count and metres as they change, as numbers: nothing is parsed per message.
    void countChanged(qint64 count);
    void metresChanged(qint64 linearHundredths, qint64 squareHundredths);
    void deviceErrorShown();
    // The operator's make-ready mark: what was counted so far in the session is waste, what
    // follows good copies. Marked again, the waste runs to the new mark. False when no
    // session is under way.
    bool markGood();
    void sessionClosed(SessionEnd end);

    bool isRecording() const { return m_recording; }

signals:
    // The count went down while counting and the next reading went on from there: the
    // counter started again from a lower number.
    void counterRestarted(qint64 from, qint64 to);
    // A reading of the count the next one did not go on from: skipped.
    void doubtfulCountSkipped(qint64 reading);

private:
    RunRecord currentRecord();
    void takeSample();
    void write();
    // The count moved on or the session ended: the time since the last change was a stop
    // when it was long enough.
    void endStandingAt(const QDateTime &now);
    std::chrono::milliseconds standing() const { return std::chrono::milliseconds(m_sinceCountChanged.elapsed()); }
    // When the count began to stand, on the wall clock: reckoned once a stand, so that the
    // stop under way keeps one start through every write.
    QDateTime standingSince(const QDateTime &now);
    void countMovedOn();
    // A count that has stood longer than a point's interval gets a point where it began to
    // stand: the chart draws the press standing, not a slow climb to the next point. True
    // when it got one now.
    bool pointWhereStandingBegan(const QDateTime &now);

    Journal &m_journal;
    Snapshot m_snapshot;
    Clock m_clock;
    bool m_recording = false;
    RunRecord m_started;
    int m_deviceErrors = 0;
    // The readings' clock: milliseconds since the session opened.
    QElapsedTimer m_sessionTime;
    CounterReadings m_copies;
    CounterReadings m_linearHundredths;
    CounterReadings m_squareHundredths;
    QList<CountSample> m_newSamples;
    QElapsedTimer m_sinceSample;
    bool m_sampleTaken = false;
    std::optional<qint64> m_lastSampleCount;
    QTimer m_writeTimer;
    std::chrono::milliseconds m_sampleEvery;
    std::chrono::milliseconds m_shortestStop;
    QDateTime m_goodFrom;
    qint64 m_wasteCopies = 0;
    qint64 m_wasteLinearHundredths = 0;
    qint64 m_wasteSquareHundredths = 0;
    std::optional<qint64> m_lastCount;
    std::optional<qint64> m_linearHundredthsNow;
    std::optional<qint64> m_squareHundredthsNow;
    std::optional<qint64> m_linearWhenCountChanged; // the linear metres when the count last changed
    QElapsedTimer m_sinceCountChanged;
    QDateTime m_standingSince;
    QList<PressStop> m_stops;
    qint64 m_stoppedSeconds = 0; // of the stops ended
};

} // namespace dravo
