#pragma once

#include "journal/JournalSettings.h"
#include "journal/RunRecord.h"
#include "storage/Clock.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <memory>

class JournalDatabase;
class SharedJournal;

// Writes the journal on a thread of its own, so counting never waits for a disk or a
// network. A write that fails is kept and tried again; so are records the shared journal
// has not confirmed. Each problem is reported once, not at every try.
class JournalWriter : public QObject
{
    Q_OBJECT
public:
    JournalWriter(QString file, JournalSettings settings, Clock clock, std::chrono::milliseconds retryAfter);
    ~JournalWriter() override;

public slots:
    // Opens the journal, closes the sessions an earlier run left open, sends what waits.
    void start();
    void save(const RunRecord &record, const QList<CountSample> &newSamples);
    // Nothing but a point in the queue: whatever was asked before has been done.
    void settle() {}

signals:
    // A message for the status line.
    void problem(const QString &message);

private:
    bool openLocal();
    void writePending();
    void sendQueued();
    // Emits the message unless a problem of its kind was the last told on its side.
    void report(QString &lastTold, const QString &kind, const QString &message);
    void tryAgainLater();

    QString m_file;
    JournalSettings m_settings;
    Clock m_clock;
    std::unique_ptr<JournalDatabase> m_local;
    std::unique_ptr<SharedJournal> m_shared;
    bool m_refused = false; // a newer journal: left alone for good
    bool m_havePending = false;
    RunRecord m_pendingRecord;
    QList<CountSample> m_pendingSamples;
    // The kind of problem last told of the local file and of the server, each told again
    // only once it has cleared: a local write that works says nothing of the server.
    QString m_localProblem;
    QString m_serverProblem;
    QTimer *m_retry = nullptr;
    std::chrono::milliseconds m_retryAfter;
};
