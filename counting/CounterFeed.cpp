/*
 * Applies each decoded read of the line to the run model and reports failures through the status
 * sink. The channel's read signal leads to handleRead, which reports overflows, applies the
 * readings in order and then recomputes once. Failures take two paths: showError also emits
 * deviceErrorShown, while tellOperator shows a text once per session and emits nothing.
 */
#include "counting/CounterFeed.h"

#include "counting/CounterChannel.h"
#include "counting/StatusSink.h"
#include "run/RunModel.h"
#include "textconv/ErrorRoute.h"
#include "textconv/Exception.h"

namespace dravo {

CounterFeed::CounterFeed(CounterChannel &channel, RunModel &model, StatusSink &status)
    : m_model(model), m_status(status)
{
    connect(&channel, &CounterChannel::read, this, &CounterFeed::handleRead);
    connect(&channel, &CounterChannel::lost, this, &CounterFeed::handleDeviceLost);
}

void CounterFeed::handleRead(const LineRead &read)
{
    for (int overflow = 0; overflow < read.overflows; ++overflow)
        showError(MessageFramer::overflowText());
    const ErrorRoute toStatus([this](const QString &text) { showError(text); },
                              [this](const QString &text) { tellOperator(text); });
    for (const CounterReading &reading : read.readings) {
        // Set only when apply() returns normally, so a reading with a refused number is not noted
        // as a good message.
        bool handled = false;
        runHandler([&] {
            apply(reading);
            handled = true;
        });
        if (handled)
            m_status.noteGoodMessage();
    }
    // Also after a read without a whole message, and after a refused one.
    runHandler([this] { m_model.recompute(); });
}

void CounterFeed::apply(const CounterReading &reading)
{
    if (reading.lengthCount)
        m_model.setLengthCount(*reading.lengthCount);
    if (reading.copies)
        m_model.setCount(*reading.copies);
    // Thrown last to keep what was decoded: EX5ME7 sets the length count to 7, then fails on the
    // copies text 5ME7.
    if (!reading.error.isEmpty())
        throw ConversionError(reading.error);
}

void CounterFeed::sessionStarted()
{
    m_toldOperator.clear();
}

void CounterFeed::handleDeviceLost(const QString &message)
{
    m_status.showDeviceLost(message);
    emit deviceErrorShown();
}

void CounterFeed::tellOperator(const QString &message)
{
    if (m_toldOperator.contains(message))
        return;
    m_toldOperator.insert(message);
    m_status.showError(message);
}

void CounterFeed::showError(const QString &message)
{
    m_status.showError(message);
    emit deviceErrorShown();
}

} // namespace dravo
