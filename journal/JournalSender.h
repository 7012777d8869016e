#pragma once

#include "journal/JournalSettings.h"
#include "journal/OnceTold.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <memory>

namespace dravo {

class JournalDatabase;
class SharedJournal;

// Sends the press's finished records to the shared journal, on a thread of its own with
// connections of its own to the press's journal file and to the server: a server that hangs
// holds up this thread alone, never a write of the press's journal. It holds no transaction
// on the file while it talks to the server, and its own writes there (confirming a record
// sent) are short. It sends when woken (a record queued, the journal opened) and when its
// retry timer runs out after a failure. Each problem is told once.
//
// A failure is not met by asking again at every record the press writes: after a server out
// of reach or not answering, nothing is sent until the retry; records the server refused are
// tried again at the retry alone, while the others go as they come. Each retry in a row waits
// twice as long as the one before, from retryAfter up to LongestWait.
class JournalSender : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::minutes LongestWait{5};

    JournalSender(QString file, ServerSettings server, QString press, std::chrono::milliseconds retryAfter);
    ~JournalSender() override;

public slots:
    void sendQueued();

signals:
    // A message for the status line, and its end: the records go again.
    void problem(const QString &message);
    void problemEnded(const QString &message);

private:
    void sendRound(bool tryRefusedAgain);
    void retryLater(std::chrono::milliseconds &wait);
    void report(const QString &kind, const QString &message);

    QString m_file;
    ServerSettings m_server;
    QString m_press;
    std::unique_ptr<JournalDatabase> m_local;
    std::unique_ptr<SharedJournal> m_shared;
    OnceTold m_told;
    QString m_toldMessage;
    QTimer m_retry;
    std::chrono::milliseconds m_firstWait;
    std::chrono::milliseconds m_outageWait;
    std::chrono::milliseconds m_refusalWait;
    bool m_outage = false;
};

} // namespace dravo
