#include "counting/CounterFeed.h"

#include "controls/ErrorReport.h"
#include "controls/StatusSink.h"
#include "counting/CounterDecoder.h"
#include "counting/CounterFigures.h"
#include "port/CounterPort.h"

CounterFeed::CounterFeed(CounterPort &port, CounterFigures &figures, StatusSink &status,
                         std::chrono::milliseconds quietLineTime)
    : m_figures(figures), m_status(status), m_framer(quietLineTime)
{
    connect(&port, &CounterPort::received, this, &CounterFeed::handleRead);
    connect(&port, &CounterPort::lost, this, &CounterFeed::handleDeviceLost);
    m_framer.onIdleMessage = [this](const QByteArray &message) { handleMessages({message}); };
    m_framer.onOverflow = [this](const QString &text) { showError(text); };
}

void CounterFeed::resetLine()
{
    m_framer.clear();
}

void CounterFeed::handleRead(const QByteArray &bytes)
{
    handleMessages(m_framer.feed(bytes));
}

void CounterFeed::handleMessages(const QList<QByteArray> &messages)
{
    const ErrorRoute toStatus([this](const QString &text) { showError(text); });
    for (const QByteArray &message : messages) {
        bool handled = false;
        runHandler([&] {
            m_figures.apply(decodeCounterMessage(message));
            handled = true;
        });
        if (handled)
            m_status.noteGoodMessage();
    }
    // Also after a read without a whole message, and after a refused one.
    runHandler([this] { m_figures.recompute(); });
}

void CounterFeed::handleDeviceLost(const QString &message)
{
    m_framer.clear();
    m_status.showDeviceLost(message);
    emit deviceErrorShown();
}

void CounterFeed::showError(const QString &message)
{
    m_status.showError(message);
    emit deviceErrorShown();
}
