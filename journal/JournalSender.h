#pragma once

#include "journal/JournalSettings.h"
#include "journal/OnceTold.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <memory>

class JournalDatabase;
class SharedJournal;

// Sends the press's finished records to the shared journal, on a thread of its own with
// connections of its own to the press's journal file and to the server: a server that hangs
// holds up this thread alone, never a write of the press's journal. It holds no transaction
// on the file while it talks to the server, and its own writes there (confirming a record
// sent) are short. It sends when woken (a record queued, the journal opened) and when its
// retry timer runs out after a failure. Each problem is told once.
class JournalSender : public QObject
{
    Q_OBJECT
public:
    JournalSender(QString file, ServerSettings server, QString press, std::chrono::milliseconds retryAfter);
    ~JournalSender() override;

public slots:
    void sendQueued();

signals:
    // A message for the status line.
    void problem(const QString &message);

private:
    void report(const QString &kind, const QString &message);

    QString m_file;
    ServerSettings m_server;
    QString m_press;
    std::unique_ptr<JournalDatabase> m_local;
    std::unique_ptr<SharedJournal> m_shared;
    OnceTold m_told;
    QTimer m_retry;
};
