#pragma once

#include <QObject>
#include <QSet>

namespace dravo {

class CounterChannel;
class RunModel;
class StatusSink;
struct CounterReading;
struct LineRead;

// What the counter's line reads, decoded on the line's own thread, applied to the run:
// the metres from a length count, the count from the copies, then the remaining copies and
// the counted bundles. Errors of device data, and of the change handlers its writes set off, go to the
// status line, never to a modal box; counting goes on. A field the operator filled in
// wrong (the run, a quantity) fails at every read until it is put right: that is said
// once, as the operator's, and is no error of the device's.
class CounterFeed : public QObject
{
    Q_OBJECT
public:
    CounterFeed(CounterChannel &channel, RunModel &model, StatusSink &status);

    // A new session tells the operator again what is still wrong.
    void sessionStarted();

signals:
    // An error of the device or its data went to the status line.
    void deviceErrorShown();

private:
    void handleRead(const LineRead &read);
    // The length first, then the copies; a refused number is thrown after what came
    // before it has been applied.
    void apply(const CounterReading &reading);
    void handleDeviceLost(const QString &message);
    void showError(const QString &message);
    void tellOperator(const QString &message);

    RunModel &m_model;
    StatusSink &m_status;
    // What the operator was last told of a field filled in wrong: once a session, not at
    // every read (the fields cannot change while counting).
    QSet<QString> m_toldOperator;
};

} // namespace dravo
