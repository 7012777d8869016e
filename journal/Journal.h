#pragma once

#include "journal/JournalSettings.h"
#include "journal/RunRecord.h"
#include "storage/Clock.h"

#include <QObject>
#include <QThread>

#include <chrono>
#include <memory>
#include <optional>

namespace dravo {

class JournalCheck;
class JournalSender;
class JournalWriter;
class WorkerThread;

// The run journal as the window uses it: records handed to it are written to the press's own
// file on the writer's thread; when journal.ini names a shared journal, the sender's thread
// sends them there. The writer never waits for the sender: a server that hangs holds up
// sending alone. Once the file is open it is checked whole on a thread of its own, which
// nothing waits for. Problems of each come back as messages for the status line.
class Journal : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::seconds DefaultRetryAfter{30};
    // How long closing lets the sender finish the record under way and send what waits.
    static constexpr std::chrono::milliseconds SenderPatienceAtClose{1000};
    // How long closing lets the check of the whole file finish; a check left running only
    // reads, and the next start checks the file again.
    static constexpr std::chrono::milliseconds CheckPatienceAtClose{200};

    // Later: the threads start at start(); what is handed over before waits for them. The
    // program's window thus comes up without the journal's opening beside it.
    enum class Opening { Now, Later };

    Journal(QString file, JournalSettings settings, Clock clock,
            std::chrono::milliseconds retryAfter = DefaultRetryAfter, Opening opening = Opening::Now);
    // Waits for what was handed over to be written and folds the write-ahead log into the
    // file; waits for the sender only SenderPatienceAtClose, and leaves it running after
    // that (what it did not send goes at the next start).
    ~Journal() override;

    const JournalSettings &settings() const { return m_settings; }
    const QString &file() const { return m_file; }

    // Starts the writer's and the sender's threads; does nothing when they run.
    void start();
    void save(const RunRecord &record, const QList<CountSample> &newSamples);
    // Written after what was handed over before; a failure comes back as a problem.
    void setStopReason(const QString &runId, const QDateTime &stopStarted, const QString &reason);
    // The newest state of the last session, counting what was handed over before: where the
    // counter stood when the press was last heard of. Waits for the writer's thread, which
    // touches nothing but the press's own file.
    std::optional<RunRecord> lastSession();
    // Returns once everything handed over so far has been written or found failing.
    void waitUntilWritten();

signals:
    void problem(const QString &message);
    // A problem told before is over.
    void problemEnded(const QString &message);
    // Soon after the start, when the journal's last session left its job unfinished.
    void unfinishedJobFound(const RunRecord &lastSession);

private:
    QString m_file;
    JournalSettings m_settings;
    QThread *m_writerThread;
    JournalWriter *m_writer;
    std::unique_ptr<WorkerThread> m_checkThread;
    JournalCheck *m_check; // until its thread takes it
    std::unique_ptr<WorkerThread> m_senderThread;
    JournalSender *m_sender = nullptr; // until its thread takes it
    bool m_started = false;
};

} // namespace dravo
