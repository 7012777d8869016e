#pragma once

#include "counting/LineRead.h"
#include "counting/MessageFramer.h"
#include "port/PortDevices.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <QThread>

#include <deque>
#include <variant>

namespace dravo {

class LineReader;

// The counter's line as the window sees it. The line itself, its reads, framing and
// decoding run on a thread of their own (LineReader); the window opens and closes it and
// is handed each read, decoded, in order. However long the window's thread is held up
// (a long redraw, a print, a slow disk), every message counts whole.
//
// 9600 bit/s, 8 data bits, no parity, one stop bit, no flow control, DTR and RTS on, held
// exclusively while open. The program only listens.
class CounterChannel : public QObject
{
    Q_OBJECT
public:
    CounterChannel(PortDevices devices, std::chrono::milliseconds quietTime = MessageFramer::DefaultQuietTime,
                   QObject *parent = nullptr);
    // Drops the lines and releases the device of a port still open.
    ~CounterChannel() override;

    // "COM1" or "COM2"; "COM2" until another is set.
    QString portName() const { return m_portName; }
    // Refused while open, even for the same name.
    void setPortName(const QString &name);
    // The real device the current port name leads to.
    QString devicePath() const;

    // Does nothing when already open; throws PortError when the port cannot be opened.
    void open();
    // Does nothing when not open; throws PortError when the lines cannot be switched off.
    // The reads that arrived before it are handed over before it returns, none after.
    void close();
    bool isOpen() const { return m_open; }

    // Hands bytes to the line's thread as if the line had read them (fuzzing, benchmarks).
    void receive(const QByteArray &bytes);
    // Returns once everything the line's thread has taken in so far has been handed over.
    void waitForReads();

signals:
    // One read of the line, on the window's thread. Never emitted again while a receiver
    // is still busy with the last one (say, in a modal box): what arrives meanwhile
    // follows once it has returned.
    void read(const LineRead &read);
    // The device vanished while open; the port is already closed. Emitted once per loss.
    void lost(const QString &message);

private:
    struct Loss
    {
        QString message;
    };
    struct Arrival
    {
        quint64 epoch;
        std::variant<LineRead, Loss> what;
    };

    template <typename Work>
    auto onLineThread(Work work);
    // On the line's thread: the arrival waits in the mailbox; only the first of a batch
    // wakes the window, which then takes all that has come. One wake per batch, not per read,
    // keeps the hop's cost off each message when the window is busy.
    void post(Arrival arrival);
    void deliverPosted();
    void handOver(std::deque<Arrival> arrivals);

    PortDevices m_devices;
    QString m_portName = QStringLiteral("COM2");
    QThread m_thread;
    LineReader *m_reader;
    quint64 m_epoch = 0;
    bool m_open = false;
    bool m_delivering = false;
    std::deque<Arrival> m_backlog;
    QMutex m_mailboxLock;
    std::deque<Arrival> m_mailbox; // guarded by m_mailboxLock
    bool m_woken = false;          // guarded by m_mailboxLock
};

} // namespace dravo
