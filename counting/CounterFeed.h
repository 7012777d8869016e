#pragma once

#include "counting/MessageFramer.h"

#include <QByteArray>
#include <QObject>

class CounterFigures;
class CounterPort;
class StatusSink;

// What the counter port receives, framed into messages, decoded and written into the
// window. Errors of device data, and of the change handlers its writes set off, go to the
// status line, never to a modal box; counting goes on.
class CounterFeed : public QObject
{
    Q_OBJECT
public:
    CounterFeed(CounterPort &port, CounterFigures &figures, StatusSink &status,
                std::chrono::milliseconds quietLineTime = MessageFramer::DefaultIdleTimeout);

    // Forgets a partial message (the port opens or closes).
    void resetLine();

signals:
    // An error of the device or its data went to the status line.
    void deviceErrorShown();

private:
    void handleRead(const QByteArray &bytes);
    void handleDeviceLost(const QString &message);
    void handleMessages(const QList<QByteArray> &messages);
    void showError(const QString &message);

    CounterFigures &m_figures;
    StatusSink &m_status;
    MessageFramer m_framer;
};
