#pragma once

#include "testkit/PseudoTerminal.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <thread>
#include <vector>

namespace dravo {

using BenchClock = std::chrono::steady_clock;

// The counter device on a new pseudo-terminal: a thread writes the copies' messages into
// the master side while the program reads the slave on the main thread.
class LineWriter
{
public:
    LineWriter();
    ~LineWriter();
    LineWriter(const LineWriter &) = delete;
    LineWriter &operator=(const LineWriter &) = delete;

    QString slavePath() const { return m_line.slavePath(); }

    // Starts writing "ME…" and "EX…" for copies 1..copies, as fast as the pseudo-terminal
    // takes them, or byte by byte at 9600 bit/s when paced.
    void start(int copies, bool paced);
    // Waits for the thread; then writtenAt(copy) is when the last byte of "EX<copy>" went.
    void join();
    BenchClock::time_point writtenAt(int copy) const { return m_writtenAt[copy]; }

private:
    void writeAll(int copies, bool paced);
    void writeBytes(const char *bytes, qsizetype size);

    PseudoTerminal m_line;
    std::vector<BenchClock::time_point> m_writtenAt;
    std::thread m_thread;
};

// One copy's pair of messages, as the counter sends them.
QByteArray copyMessages(int copy);

} // namespace dravo
