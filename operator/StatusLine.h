#pragma once

#include "counting/SpeedDisplay.h"
#include "counting/StatusSink.h"
#include "storage/Clock.h"
#include "storage/KeptMessages.h"

#include <QDateTime>
#include <QLabel>

#include <chrono>
#include <deque>

namespace dravo {

// A line along the bottom of the main window for errors of the counter device, which keeps
// sending: a modal box per error would pile up. Each error shows with its local time, red
// while it is news; once good messages have been handled for a while after it, it turns
// grey and reads as the last error. The same error again counts as a repeat. The line keeps
// one height and asks for no width, shown or empty, so the window never changes size: a
// message longer than the line ends in "…" and shows whole in the tooltip and among the
// last messages kept. Its right end shows the press speed while counting, and keeps it
// there whatever the message.
class StatusLine : public QLabel, public StatusSink, public SpeedDisplay
{
    Q_OBJECT
public:
    static constexpr std::chrono::seconds DefaultFadeAfter{5};
    static constexpr int KeptMessages = 100;

    // A message as kept: when it came, its text, how many times in a row.
    using Entry = KeptMessage;

    explicit StatusLine(QWidget *parent, Clock clock = systemClock(),
                        std::chrono::milliseconds fadeAfter = DefaultFadeAfter);

    void showError(const QString &message) override;
    void showDeviceLost(const QString &message) override;
    void showNotice(const QString &message) override;
    void noteGoodMessage() override;
    void sessionStarted() override;
    void readyEntered() override;
    void showSpeed(const QString &text) override;
    void showSilence(const QString &text) override;
    // An offer to the operator that stands until taken: until a notice is shown or a session
    // starts. An error meanwhile shows after it, in its own colour.
    void showOffer(const QString &message);
    // An error of a state that lasts (the shared journal's server out of reach): it stays news
    // until it is said to have ended, whatever the counter does meanwhile, and comes back
    // once another error shown over it is past.
    void showLastingError(const QString &message);
    void lastingErrorEnded(const QString &message);

    // The last error's own text, and how many times in a row it came.
    const QString &lastMessage() const { return m_message; }
    int repeats() const { return m_repeats; }
    bool showsPastError() const { return m_state == State::Past; }
    // What the right end shows (the speed or the line's silence); empty when nothing.
    QString shownSpeed() const;
    // The text as drawn, shortened to the line's width.
    QString drawnText() const;
    // The last messages, oldest first.
    const std::deque<Entry> &lastMessages() const { return m_kept; }
    // Messages kept from before this start, put before the ones since.
    void restoreMessages(const QList<Entry> &earlier);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The operator clicked the line: the last messages are wanted.
    void clicked();
    // The last messages changed.
    void messagesKept();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    enum class State { Empty, Present, DeviceLost, Past, Notice };

    void show(const QString &message, State state);
    void keep(const QString &message, bool again);
    void render();
    bool showsLastingError() const;
    void clearError();
    QString errorText() const;
    struct DrawnParts
    {
        QString offer;
        QString error;
    };
    DrawnParts drawnParts() const;
    void placeSpeed();
    int textRoom() const;

    Clock m_clock;
    std::chrono::milliseconds m_fadeAfter;
    State m_state = State::Empty;
    QString m_message;
    int m_repeats = 0;
    QDateTime m_shownAt;
    // The same moment, kept for the question each good message asks.
    qint64 m_shownAtMsecs = 0;
    QString m_offer;
    QString m_lasting;
    QDateTime m_lastingAt;
    std::deque<Entry> m_kept;
    QString m_speedText;
    QString m_silenceText;
    QLabel *m_speed;
};

} // namespace dravo
