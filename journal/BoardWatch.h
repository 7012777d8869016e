#pragma once

#include "journal/JournalSettings.h"
#include "journal/SharedJournal.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <memory>

namespace dravo {

// What every press is doing now, read from the shared journal for a board, on the thread
// it is moved to (it may wait on the server). It reads at once when the server says a
// press has written (LISTEN/NOTIFY), a moment later so that a burst of writes is one read,
// and every few seconds all the same, which also finds the server again after an outage.
class BoardWatch : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds GatherWritesFor{100};
    static constexpr std::chrono::seconds ReadEvery{5};
    // How far back a press's earlier sessions are read, for the job its latest goes on with.
    static constexpr std::chrono::hours JobsLookBack{24};

    explicit BoardWatch(ServerSettings server);
    ~BoardWatch() override;

public slots:
    // Begins watching, on its thread.
    void start();

signals:
    // The presses as the server has them; or, when it cannot be read, why.
    void read(const QList<SharedJournal::PressNow> &presses);
    void problem(const QString &message);

private slots:
    void noticeWrite();

private:
    void readNow();
    void addEarlierSessions(QList<SharedJournal::PressNow> &presses);
    void listen();

    ServerSettings m_server;
    std::unique_ptr<SharedJournal> m_journal;
    QTimer m_every;
    QTimer m_soon;
};

} // namespace dravo
