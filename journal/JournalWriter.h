#pragma once

#include "journal/JournalSettings.h"
#include "journal/OnceTold.h"
#include "journal/RunRecord.h"
#include "storage/Clock.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>

namespace dravo {

class JournalDatabase;

// Writes the press's own journal on a thread of its own, so counting never waits for the
// disk, and never for the network: sending is the sender's, on a thread of its own again.
// A write that fails is kept and tried again; each problem is reported once, not at every try.
class JournalWriter : public QObject
{
    Q_OBJECT
public:
    JournalWriter(QString file, JournalSettings settings, Clock clock, std::chrono::milliseconds retryAfter);
    ~JournalWriter() override;

public slots:
    // Opens the journal and closes the sessions an earlier run left open.
    void start();
    void save(const RunRecord &record, const QList<CountSample> &newSamples);
    void setStopReason(const QString &runId, const QDateTime &stopStarted, const QString &reason);
    // The newest state of the last session handed over or kept; none when there is none or
    // the journal cannot be read.
    std::optional<RunRecord> lastSession();
    // Nothing but a point in the queue: whatever was asked before has been done.
    void settle() {}
    // The last try of a write still pending, then the write-ahead log folded into the file
    // and the file closed.
    void close();

signals:
    // A message for the status line, and its end: the journal is written again.
    void problem(const QString &message);
    void problemEnded(const QString &message);
    // Records wait for the shared journal: the journal has just been opened, or a finished
    // record has been queued.
    void recordsQueued();
    // Once, when the journal has first opened and closed the sessions left open.
    void opened();
    // Once, on opening: the last session left its job unfinished.
    void unfinishedJobFound(const RunRecord &lastSession);

private:
    bool openLocal();
    void writePending();
    void report(const QString &message);
    void tryAgainLater();

    QString m_file;
    JournalSettings m_settings;
    Clock m_clock;
    std::unique_ptr<JournalDatabase> m_local;
    bool m_refused = false; // a newer journal: left alone for good
    bool m_openedOnce = false;
    bool m_havePending = false;
    RunRecord m_pendingRecord;
    QList<CountSample> m_pendingSamples;
    OnceTold m_told;
    QString m_toldMessage;
    QTimer *m_retry = nullptr;
    std::chrono::milliseconds m_retryAfter;
};

} // namespace dravo
