#pragma once

#include <QByteArray>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>

#include <chrono>
#include <memory>

// A pseudo-terminal that stands in for the counter device: the program opens slavePath()
// as its serial port, the test writes the device's bytes into the master side.
// Writing never blocks the (single) test thread: what the kernel cannot take yet is kept
// and sent as soon as the master becomes writable again, while the event loop runs.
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

    // The master, for a writer on a thread of its own (a benchmark); it is non-blocking,
    // so such a writer waits for room itself.
    int masterDescriptor() const { return m_master; }

private:
    void flushPending();
    void sendNextPacedChunk();

    int m_master = -1;
    QString m_slavePath;
    QByteArray m_pending;  // accepted by write() but not yet taken by the kernel
    QByteArray m_paced;    // waiting for its turn in a paced write
    int m_chunkSize = 1;
    QTimer m_paceTimer;
    std::unique_ptr<QSocketNotifier> m_writable;
};
