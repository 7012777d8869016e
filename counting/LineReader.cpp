#include "counting/LineReader.h"

#include "port/CounterPort.h"

#include <algorithm>

namespace dravo {

namespace {

using Clock = MessageFramer::Clock;

// Bytes found waiting when the quiet time is up are taken in first; the line is looked at
// again this soon should they not arrive by themselves.
constexpr std::chrono::milliseconds lookAgain{1};

} // namespace

LineReader::LineReader(PortDevices devices, std::chrono::milliseconds quietTime)
    : m_devices(std::move(devices)), m_framer(quietTime)
{
    m_quietTimer.setSingleShot(true);
    m_quietTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_quietTimer, &QTimer::timeout, this, &LineReader::releaseIfQuiet);
}

LineReader::~LineReader() = default;

void LineReader::makePort()
{
    m_port = std::make_unique<CounterPort>(m_devices);
    connect(m_port.get(), &CounterPort::received, this, &LineReader::take);
    connect(m_port.get(), &CounterPort::lost, this, [this](const QString &message) {
        forgetLine();
        emit lost(m_epoch, message);
    });
}

QString LineReader::open(const QString &portName)
{
    if (!m_port)
        makePort();
    try {
        m_port->setPortName(portName);
        m_port->open();
    } catch (const PortError &e) {
        return e.message();
    }
    forgetLine();
    ++m_epoch;
    return {};
}

QString LineReader::close()
{
    if (m_port) {
        try {
            m_port->close();
        } catch (const PortError &e) {
            return e.message();
        }
    }
    forgetLine();
    ++m_epoch;
    return {};
}

void LineReader::take(const QByteArray &bytes)
{
    const Clock::time_point now = Clock::now();
    const MessageFramer::Framed framed = m_framer.feed(bytes, now);
    LineRead read{now, framed.overflows, {}};
    read.readings.reserve(framed.messages.size());
    for (const QByteArray &message : framed.messages)
        read.readings.append(decodeCounterMessage(message));
    m_inFlight.fetch_add(weightOf(read));
    emit this->read(m_epoch, read);
    if (m_inFlight.load() >= HoldReadingAt && m_port && !m_holding.exchange(true)) {
        m_port->holdReading(true);
        // The window may have caught up between the count and the hold, and found no hold.
        if (m_inFlight.load() <= HoldReadingAt / 2 && m_holding.exchange(false))
            m_port->holdReading(false);
    }
    armQuietTimer();
}

void LineReader::handedOver(int weight)
{
    const int inFlight = m_inFlight.fetch_sub(weight) - weight;
    if (inFlight <= HoldReadingAt / 2 && m_holding.exchange(false)) {
        QMetaObject::invokeMethod(this, [this] {
            if (m_port)
                m_port->holdReading(false);
        }, Qt::QueuedConnection);
    }
}

void LineReader::armQuietTimer()
{
    const auto deadline = m_framer.quietDeadline();
    if (!deadline) {
        m_quietTimer.stop();
        return;
    }
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
    m_quietTimer.start(std::max(wait, std::chrono::milliseconds(0)));
}

void LineReader::releaseIfQuiet()
{
    // The line is quiet only if nothing it already holds is still to be taken in: this
    // thread may itself have been held up while the rest of a message arrived.
    if (m_port && m_port->holdsUnreadBytes()) {
        m_quietTimer.start(lookAgain);
        return;
    }
    const Clock::time_point now = Clock::now();
    if (const auto message = m_framer.releaseIfQuiet(now)) {
        m_inFlight.fetch_add(1);
        emit read(m_epoch, LineRead{now, 0, {decodeCounterMessage(*message)}});
    }
    else
        armQuietTimer();
}

void LineReader::forgetLine()
{
    m_framer.clear();
    m_quietTimer.stop();
}

} // namespace dravo
