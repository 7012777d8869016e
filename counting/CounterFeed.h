#pragma once

#include <QObject>

class CounterChannel;
class CounterFigures;
class StatusSink;
struct LineRead;

// What the counter's line reads, decoded on the line's own thread, written into the
// window. Errors of device data, and of the change handlers its writes set off, go to the
// status line, never to a modal box; counting goes on.
class CounterFeed : public QObject
{
    Q_OBJECT
public:
    CounterFeed(CounterChannel &channel, CounterFigures &figures, StatusSink &status);

signals:
    // An error of the device or its data went to the status line.
    void deviceErrorShown();

private:
    void handleRead(const LineRead &read);
    void handleDeviceLost(const QString &message);
    void showError(const QString &message);

    CounterFigures &m_figures;
    StatusSink &m_status;
};
