#pragma once

#include <QByteArray>
#include <QString>
#include <QTimer>

#include <chrono>
#include <memory>

#ifdef Q_OS_WIN
#include <condition_variable>
#include <mutex>
#include <thread>
#else
#include <QSocketNotifier>
#endif

namespace dravo {

// A pseudo-terminal that stands in for the counter device: the program opens slavePath()
// as its serial port, the test writes the device's bytes into the master side.
// Writing never blocks the (single) test thread: what the kernel cannot take yet is kept
// and sent as soon as the master becomes writable again, while the event loop runs.
//
// Under Wine a Windows program cannot make a pseudo-terminal: scripts/windows/pty-broker.sh
// makes each pair on the Linux side and points Wine's COM1 at one end; this side writes
// into the other end as a Unix path and asks the broker to hang up.
class PseudoTerminal
{
public:
    // Throws std::system_error when the system has no pseudo-terminals to give.
    PseudoTerminal();
    ~PseudoTerminal();

    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    // The device path the program opens, e.g. "/dev/pts/5".
    QString slavePath() const;

    // Sends the bytes as the device would. Returns false once the master is closed or broken.
    bool write(const QByteArray &bytes);

    // Sends the bytes a few at a time, one chunk per interval, the way a slow device talks.
    // Returns at once; allWritten() tells when the last chunk has gone out.
    bool writePaced(const QByteArray &bytes, int chunkSize, std::chrono::milliseconds interval);

    // True when nothing of what was written is still held back by this fixture.
    bool allWritten() const;

    // Closes the master: the device disappears and the reader of the slave is hung up.
    void hangUp();
    bool isHungUp() const;

    // Whether the program has the slave open: the master reports a hang-up while no one has.
    bool programHoldsTheLine() const;

#ifndef Q_OS_WIN
    // The master, for a writer on a thread of its own (a benchmark); it is non-blocking,
    // so such a writer waits for room itself.
    int masterDescriptor() const { return m_master; }
#endif

private:
    void sendNextPacedChunk();

    QString m_slavePath;
    QByteArray m_paced;    // waiting for its turn in a paced write
    int m_chunkSize = 1;
    QTimer m_paceTimer;

#ifdef Q_OS_WIN
    void askBroker(const QString &request, const QString &answer) const;
    void writeInTurn();

    QString m_brokerFolder;
    QString m_pairId;
    void *m_deviceEnd = nullptr;  // the other end of COM1's pseudo-terminal, as a Wine handle
    // Wine's writes block while the program's end is full, and the program reads on this
    // very thread: a writer thread of its own takes them.
    std::thread m_writer;
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    QByteArray m_pending;  // accepted by write() but not yet written
    bool m_writing = false;
    bool m_broken = false;
    bool m_stopping = false;
#else
    void flushPending();

    int m_master = -1;
    QByteArray m_pending;  // accepted by write() but not yet taken by the kernel
    std::unique_ptr<QSocketNotifier> m_writable;
#endif
};

} // namespace dravo
