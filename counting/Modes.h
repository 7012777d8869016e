#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>

namespace dravo {

class CounterChannel;
class StatusSink;

// Ready and Counting. Counting holds the counter port open; Ready closes it. A port that
// cannot be opened leaves Ready as it was. What each mode locks follows modeEntered(). A
// device lost while counting is looked for again and again: once it is back, its port opens
// by itself and a new session goes on counting.
class Modes : public QObject
{
    Q_OBJECT
public:
    enum class Mode { Ready, Counting };
    // How a counting session ended.
    enum class Ending { ByOperator, DeviceLost, ProgramClosed };

    static constexpr std::chrono::milliseconds LookForReturnEvery{500};

    Modes(CounterChannel &channel, StatusSink &status,
          std::chrono::milliseconds lookForReturnEvery = LookForReturnEvery);

    Mode mode() const { return m_mode; }

    // Opens the port named (empty: the port of the last session) and counts; throws when it
    // cannot be opened, back in Ready.
    void enterCounting(const QString &portName);
    void enterReady();
    // First step of closing the program: the port goes before the settings are written.
    void closePortAtExit();

signals:
    // A session begins once the port is open, and ends when it closes or the device is lost.
    void countingStarted(const QString &portName, const QString &devicePath);
    void countingEnded(Modes::Ending ending);
    // The mode has begun: whatever it locks or unlocks follows in this step, before the
    // session is under way.
    void modeEntered(Modes::Mode mode);

private:
    void closePort(Ending ending);
    void endSession(Ending ending);
    void deviceLost();
    void lookForReturn();

    CounterChannel &m_channel;
    StatusSink &m_status;
    Mode m_mode = Mode::Ready;
    bool m_sessionOpen = false;
    QTimer m_lookForReturn;
};

} // namespace dravo
