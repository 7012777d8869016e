#pragma once

#include "journal/JournalSettings.h"
#include "ui/HistoryReads.h"

#include <QDateTime>
#include <QThread>

#include <functional>

class QObject;

// Reads the history from the shared journal on a thread of its own: a server that does
// not answer keeps the history waiting for its timeout, never the counting window. Each
// answer is handed to the caller's function on the context's thread, unless the context
// is gone by then.
class SharedHistory
{
public:
    SharedHistory(ServerSettings server, QString press);
    // Waits for a read under way.
    ~SharedHistory();
    SharedHistory(const SharedHistory &) = delete;
    SharedHistory &operator=(const SharedHistory &) = delete;

    void readRuns(const QDateTime &from, const QDateTime &to, bool allPresses, QObject *context,
                  std::function<void(const RunsRead &)> done);
    void readSamples(const QString &runId, QObject *context, std::function<void(const SamplesRead &)> done);

private:
    QThread m_thread;
    class Reader;
    Reader *m_reader;
};
