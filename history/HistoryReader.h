#pragma once

#include "accounting/HistoryReads.h"
#include "accounting/ShiftCalendar.h"
#include "journal/WorkerThread.h"

#include <QObject>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

namespace dravo {

class HistoryReading;

// Reads a journal for the history on a thread of its own, so a journal slow to answer (a
// server that hangs, a large file, a lock held by another program) never holds up the
// window. Only the latest request is answered: a newer one supersedes it, and its read
// is skipped if it has not begun, or its answer dropped if it has.
class HistoryReader : public QObject
{
    Q_OBJECT
public:
    using SourceMaker = std::function<std::unique_ptr<HistorySource>()>;

    // `makeSource` is called on the reading thread, at the first read.
    HistoryReader(const QString &threadName, SourceMaker makeSource, QObject *parent);
    // Waits a moment for a read under way, then leaves it to finish on its own, unanswered:
    // closing the history or the program never waits for a server.
    ~HistoryReader() override;

    // Supersedes every earlier request, for runs or for samples. The runs that ran over a
    // boundary of the calendar's shifts come with their timelines, to share them out.
    void readRuns(const QDateTime &from, const QDateTime &to, const ShiftCalendar &calendar);
    // The sessions' timelines one after another; supersedes earlier requests for samples.
    void readSamples(const QStringList &sessionIds);
    // Answers of requests made so far are dropped: the window has turned to another journal.
    void dropAnswers();

signals:
    void runsRead(const RunsRead &read);
    void samplesRead(const SamplesRead &read);

private:
    struct Latest
    {
        std::atomic<int> runs{0};
        std::atomic<int> samples{0};
    };

    int m_requests = 0;
    std::shared_ptr<Latest> m_latest = std::make_shared<Latest>();
    WorkerThread m_thread;
    HistoryReading *m_reading;
};

} // namespace dravo
