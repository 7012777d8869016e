#pragma once

#include "counting/LineRead.h"
#include "counting/MessageFramer.h"
#include "port/PortDevices.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <memory>

namespace dravo {

class CounterPort;

// The counter's serial line on a thread of its own: the port, its reads, the framer and
// the decoder. Every read is stamped with the time it arrived and crosses to the window as
// values. Lives on the line's thread from before its first use; CounterChannel is the
// window's side of it.
//
// Each open and each close begins a new epoch; what is emitted carries the epoch it
// belongs to, so the window can tell a late read of a closed session.
class LineReader : public QObject
{
    Q_OBJECT
public:
    LineReader(PortDevices devices, std::chrono::milliseconds quietTime);
    ~LineReader() override;

    // Each returns the error's text, empty when it went well.
    QString open(const QString &portName);
    QString close();
    quint64 epoch() const { return m_epoch; }

    // Bytes as the line read them, arriving now.
    void take(const QByteArray &bytes);

    // Messages handed over but not yet taken by the window beyond which the line is left
    // unread until the window has caught up: a writer faster than the window (a
    // pseudo-terminal) then waits instead of growing the queue without end. What a real
    // 9600 bit/s line sends meanwhile waits in the line's own buffer, a minute and more of it.
    static constexpr int HoldReadingAt = 1024;
    // The weight of a read in that count.
    static int weightOf(const LineRead &read) { return std::max<int>(1, int(read.readings.size())); }
    // The window took a read (or dropped it): safe from any thread.
    void handedOver(int weight);

signals:
    void read(quint64 epoch, const LineRead &read);
    // The device vanished; the port is already closed.
    void lost(quint64 epoch, const QString &message);

private:
    void makePort();
    void armQuietTimer();
    void releaseIfQuiet();
    void forgetLine();

    PortDevices m_devices;
    std::unique_ptr<CounterPort> m_port; // made on the line's thread, at the first open
    MessageFramer m_framer;
    QTimer m_quietTimer{this};
    quint64 m_epoch = 0;
    std::atomic<int> m_inFlight{0};
    std::atomic<bool> m_holding{false};
};

} // namespace dravo
