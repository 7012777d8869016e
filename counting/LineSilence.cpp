/*
 * Times the gap since the counter's last read and puts it on display once it reaches the
 * threshold. Each read restarts the clock and takes away a text already shown, while a one-second
 * tick compares the clock with the threshold. A valid m_sinceHeard stands for "counting": start()
 * makes it valid, stop() invalidates it, and in between sessions heard() and refresh() do nothing.
 */
#include "counting/LineSilence.h"

#include "counting/SpeedDisplay.h"
#include "counting/CounterChannel.h"
#include "textconv/FigureText.h"

namespace dravo {

LineSilence::LineSilence(CounterChannel &channel, SpeedDisplay &display, std::chrono::milliseconds after)
    : m_display(display), m_after(after)
{
    connect(&channel, &CounterChannel::read, this, [this] { heard(); });
    m_tick.setInterval(std::chrono::seconds(1));
    connect(&m_tick, &QTimer::timeout, this, [this] { refresh(); });
}

void LineSilence::start()
{
    m_sinceHeard.start();
    m_tick.start();
}

void LineSilence::stop()
{
    m_tick.stop();
    m_sinceHeard.invalidate();
    if (std::exchange(m_shown, false))
        m_display.showSilence(QString());
}

std::chrono::seconds LineSilence::silence() const
{
    if (!m_shown || !m_sinceHeard.isValid())
        return std::chrono::seconds(0);
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::milliseconds(m_sinceHeard.elapsed()));
}

void LineSilence::heard()
{
    if (!m_sinceHeard.isValid())
        return;
    m_sinceHeard.restart();
    if (std::exchange(m_shown, false))
        m_display.showSilence(QString());
}

void LineSilence::refresh()
{
    if (!m_sinceHeard.isValid())
        return;
    const auto silent = std::chrono::milliseconds(m_sinceHeard.elapsed());
    // With the default of 10 s, a tick at 9.9 s shows nothing; the next, at 10.9 s, shows 10 s, as
    // the cast cuts the fraction.
    if (silent < m_after)
        return;
    m_shown = true;
    m_display.showSilence(silenceText(std::chrono::duration_cast<std::chrono::seconds>(silent)));
}

} // namespace dravo
