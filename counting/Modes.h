#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>

class CheckMenuItem;
class CounterChannel;
class QAction;
class QPushButton;
class RunModel;
class Selector;
class StatusSink;
class TextField;

// The controls the two modes lock and unlock, the port choice, and what the zero button clears.
struct ModeControls
{
    QPushButton &modeButton;
    QPushButton &zeroButton;
    Selector &bundleSize;
    Selector &format;
    QAction &portMenu;
    CheckMenuItem &com1Item;
    CheckMenuItem &com2Item;
    TextField &run;
};

// The mode button's captions: the button shows the mode.
QString readyCaption();
QString countingCaption();

// Ready and Counting. Counting holds the counter port open and locks the settings; Ready
// closes it and gives everything back. A port that cannot be opened leaves Ready as it was.
// Parts with locks of their own (the destination rows) follow locksApplied(). A device lost
// while counting is looked for again and again: once it is back, its port opens by itself
// and a new session goes on counting.
class Modes : public QObject
{
    Q_OBJECT
public:
    enum class Mode { Ready, Counting };
    // How a counting session ended.
    enum class Ending { ByOperator, DeviceLost, ProgramClosed };

    static constexpr std::chrono::milliseconds LookForReturnEvery{500};

    Modes(const ModeControls &controls, RunModel &model, CounterChannel &channel, StatusSink &status,
          std::chrono::milliseconds lookForReturnEvery = LookForReturnEvery);

    Mode mode() const { return m_mode; }

    void toggleMode();
    // Run, count and both metres to "0"; the figures computed from them stay until next time.
    void zeroFigures();
    // A click on a port item: it becomes the only one checked; the checked one stays as it is.
    void choosePort(CheckMenuItem &item);

    // First step of closing the program: the port goes before the settings are written.
    void closePortAtExit();

signals:
    // A session begins once the port is open, and ends when it closes or the device is lost.
    void countingStarted(const QString &portName, const QString &devicePath);
    void countingEnded(Modes::Ending ending);
    // The mode's own locks are in place (Counting) or lifted (Ready); the destination rows
    // follow in the same step.
    void locksApplied(Modes::Mode mode);

private:
    void enterCounting();
    void enterReady();
    void applyCountingLocks();
    void closePort(Ending ending);
    void endSession(Ending ending);
    void deviceLost();
    void lookForReturn();

    ModeControls m_controls;
    RunModel &m_model;
    CounterChannel &m_channel;
    StatusSink &m_status;
    Mode m_mode = Mode::Ready;
    bool m_sessionOpen = false;
    QTimer m_lookForReturn;
};
