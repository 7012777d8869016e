#pragma once

#include "controls/SpeedDisplay.h"
#include "controls/StatusSink.h"
#include "storage/Clock.h"

#include <QLabel>

#include <chrono>

// A line along the bottom of the main window for errors of the counter device, which keeps
// sending: a modal box per error would pile up. Each error shows with its local time, red
// while it is news; once good messages have been handled for a while after it, it turns
// grey and reads as the last error. The same error again counts as a repeat. The line keeps
// one height, shown or empty, so the window never grows. Its right end shows the press
// speed while counting, and gives way to a message that needs the room.
class StatusLine : public QLabel, public StatusSink, public SpeedDisplay
{
public:
    static constexpr std::chrono::seconds DefaultFadeAfter{5};

    explicit StatusLine(QWidget *parent, Clock clock = systemClock(),
                        std::chrono::milliseconds fadeAfter = DefaultFadeAfter);

    void showError(const QString &message) override;
    void showDeviceLost(const QString &message) override;
    void noteGoodMessage() override;
    void sessionStarted() override;
    void readyEntered() override;
    void showSpeed(const QString &text) override;

    // The last error's own text, and how many times in a row it came.
    const QString &lastMessage() const { return m_message; }
    int repeats() const { return m_repeats; }
    bool showsPastError() const { return m_state == State::Past; }
    // The speed as shown at the right end; empty when it is not shown.
    QString shownSpeed() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    enum class State { Empty, Present, DeviceLost, Past };

    void show(const QString &message, State state);
    void render();
    void placeSpeed();

    Clock m_clock;
    std::chrono::milliseconds m_fadeAfter;
    State m_state = State::Empty;
    QString m_message;
    int m_repeats = 0;
    QDateTime m_shownAt;
    QLabel *m_speed;
};
