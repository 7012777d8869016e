/*
 * Switches between Ready and Counting, opening and closing the counter port and announcing where
 * each session begins and ends. The mode and the session are kept apart: after a device loss
 * m_mode stays Counting while m_sessionOpen is false, and a timer retries the port until it opens.
 */
#include "counting/Modes.h"

#include "counting/CounterChannel.h"
#include "counting/StatusSink.h"
#include "port/PortDevices.h"
#include "port/PortError.h"
#include "textconv/Wording.h"

namespace dravo {

Modes::Modes(CounterChannel &channel, StatusSink &status, std::chrono::milliseconds lookForReturnEvery)
    : m_channel(channel), m_status(status)
{
    m_lookForReturn.setInterval(lookForReturnEvery);
    connect(&m_lookForReturn, &QTimer::timeout, this, [this] { lookForReturn(); });
    connect(&m_channel, &CounterChannel::lost, this, [this] { deviceLost(); });
}

void Modes::enterCounting(const QString &portName)
{
    if (!portName.isEmpty())
        m_channel.setPortName(portName);
    m_mode = Mode::Counting;
    try {
        m_channel.open();
    } catch (...) {
        // Nothing is counted without a port: back to Ready at once, and the next press
        // tries again.
        enterReady();
        throw;
    }
    m_status.sessionStarted();
    emit modeEntered(Mode::Counting);
    m_sessionOpen = true;
    emit countingStarted(m_channel.portName(), m_channel.devicePath());
}

void Modes::enterReady()
{
    // Without this, the search for a lost device would go on in Ready and open the port again.
    m_lookForReturn.stop();
    closePort(Ending::ByOperator);
    m_mode = Mode::Ready;
    emit modeEntered(Mode::Ready);
    m_status.readyEntered();
}

void Modes::closePort(Ending ending)
{
    if (m_channel.isOpen())
        m_channel.close();
    endSession(ending);
}

void Modes::endSession(Ending ending)
{
    // A session ends once: going to Ready after a device loss finds the flag already false and
    // emits no second countingEnded(). The flag falls before the signal, so a handler that calls
    // back in finds the session over.
    if (!std::exchange(m_sessionOpen, false))
        return;
    emit countingEnded(ending);
}

void Modes::deviceLost()
{
    endSession(Ending::DeviceLost);
    if (m_mode == Mode::Counting)
        m_lookForReturn.start();
}

void Modes::lookForReturn()
{
    try {
        m_channel.open();
    } catch (const PortError &) {
        // Not back yet; the loss stays in view meanwhile.
        return;
    }
    m_lookForReturn.stop();
    m_status.showNotice(wording("Modes", "Связь с портом %1 восстановлена, счет продолжается").arg(portCalled(m_channel.portName(), m_channel.devicePath())));
    // No modeEntered() here, as the mode stayed Counting all through the loss.
    m_sessionOpen = true;
    emit countingStarted(m_channel.portName(), m_channel.devicePath());
}

void Modes::closePortAtExit()
{
    closePort(Ending::ProgramClosed);
}

} // namespace dravo
