#pragma once

#include "testkit/PostgresCluster.h"

#include <QElapsedTimer>
#include <QString>

#include <memory>

namespace dravo {

class ProgramHarness;

// The shared journal's part of the soak. When a PostgreSQL cluster can be made, the
// program's journal.ini names it; the server is stopped once a quarter of the copies are
// counted and started again at three fifths, so sessions end while it is away. At the end
// every finished record of the press's own journal must be on the server exactly once.
class ServerOutage
{
public:
    // Before the program starts: makes the cluster and writes journal.ini, or says why not.
    explicit ServerOutage(ProgramHarness &app);
    ~ServerOutage();

    // As the count shown moves.
    void countShown(qint64 count, qint64 copies);
    // Closes the program (ending its last session), compares the server with the press's
    // journal and prints the figures. True when every record arrived once, or when there
    // was no server to send to.
    bool finish();

private:
    ProgramHarness &m_app;
    std::unique_ptr<PostgresCluster> m_cluster;
    QString m_unavailable; // why there is no cluster
    qint64 m_stoppedAt = -1;
    qint64 m_startedAt = -1;
    QElapsedTimer m_away;
    double m_awaySeconds = 0;
};

} // namespace dravo
