#include "Simulator.h"

#include "StopRequest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace dravo {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// 9600 bit/s with a start bit, 8 data bits and a stop bit.
constexpr auto byteTime = std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(10 * 1'000'000'000LL / 9600));
// Well inside the receiver's 50 ms idle time, so the halves still make one message.
constexpr auto splitPause = 10ms;
// Well beyond the receiver's 50 ms idle time, which is all that ends a message without a carriage return.
constexpr auto unterminatedGap = 100ms;
// No counter prefix letters and no carriage return inside, so it stays one line of noise.
const QByteArray garbageLine = QByteArrayLiteral("#?~\x7f\xff\x01*%");

QByteArray lengthMessage(qint64 units) { return "ME" + QByteArray::number(units); }
QByteArray copiesMessage(qint64 copies) { return "EX" + QByteArray::number(copies); }

} // namespace

Simulator::Simulator(const SimOptions &options) : m_options(options) {}

int Simulator::run()
{
    if (!openLine())
        return 1;

    const auto copyInterval = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(3600.0 / double(m_options.copiesPerHour)));
    m_lineFreeAt = Clock::now();
    auto copyAt = m_lineFreeAt;
    for (qint64 copy = 1; !m_options.copyCount || copy <= *m_options.copyCount; ++copy) {
        // Copies missed while no one was reading are not sent in a rush afterwards.
        copyAt = std::max(copyAt, Clock::now());
        if (!m_options.burst && !sleepUntil(copyAt))
            break;
        copyAt += copyInterval;
        // A counter reset starts its counts again from zero.
        const bool restarted = m_options.restartAfter > 0 && copy > m_options.restartAfter;
        const qint64 copies = restarted ? copy - m_options.restartAfter : m_options.startCount + copy;
        // The length count only ever grows with the paper and stays a whole number.
        const auto units = qint64(std::floor(double(copies) * m_options.unitsPerCopy));
        for (const QByteArray &message : {lengthMessage(units), copiesMessage(copies)}) {
            if (!sendMessage(message))
                return stopRequested() ? 0 : 1;
            if (hangupDue()) {
                m_line.drainAndClose();
                if (!m_options.reopen)
                    return 0;
            }
        }
    }
    // A counter that has stopped counting still holds its line.
    if (m_options.hold) {
        while (sleepFor(std::chrono::seconds(1))) {
        }
    }
    m_line.drainAndClose();
    return 0;
}

bool Simulator::openLine()
{
    if (!m_line.open(m_options.devicePath))
        return false;
    std::printf("%s\n", qPrintable(m_line.path()));
    std::fflush(stdout);
    return true;
}

bool Simulator::sendMessage(const QByteArray &text)
{
    // After a hangup the next line opens only when there is something to send on it.
    if (!m_line.isOpen() && !openLine())
        return false;
    ++m_messagesSent;
    const bool split = m_options.splitEvery > 0 && m_messagesSent % m_options.splitEvery == 0;
    if (!sendLine(text, split))
        return false;
    if (m_options.garbageEvery > 0 && m_messagesSent % m_options.garbageEvery == 0)
        return sendLine(garbageLine, false);
    return true;
}

bool Simulator::sendLine(const QByteArray &text, bool split)
{
    const QByteArray line = m_options.noTerminator ? text : text + '\r';
    // The gap goes before a line rather than after it, so the last message is not held back.
    if (m_options.noTerminator && m_messagesSent > 1 && !sleepUntil(m_lineFreeAt + unterminatedGap))
        return false;
    if (!split)
        return sendPaced(line);
    const qsizetype half = line.size() / 2;
    return sendPaced(QByteArrayView(line).first(half)) && sleepFor(splitPause)
           && sendPaced(QByteArrayView(line).sliced(half));
}

bool Simulator::sendPaced(QByteArrayView bytes)
{
    if (m_options.burst) {
        const bool sent = m_line.write(bytes);
        m_lineFreeAt = Clock::now();
        return sent;
    }
    // Time lost waiting for the reader is not made up by sending faster than the line.
    m_lineFreeAt = std::max(m_lineFreeAt, Clock::now());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (!sleepUntil(m_lineFreeAt) || !m_line.write(bytes.sliced(i, 1)))
            return false;
        m_lineFreeAt += byteTime;
    }
    return true;
}

bool Simulator::hangupDue() const
{
    return m_options.hangupAfter > 0 && m_messagesSent % m_options.hangupAfter == 0;
}

} // namespace dravo
