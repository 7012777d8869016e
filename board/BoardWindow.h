#pragma once

#include "journal/JournalSettings.h"
#include "journal/SharedJournal.h"
#include "journal/WorkerThread.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

class QLabel;
class QTableWidget;

namespace dravo {

// "Сейчас": one line for each press of the shared journal, what it is doing now, for the
// shift manager, with the figures of the job it counts (over every session of the job). It follows the server within a second of a press's write (BoardWatch),
// and the age of each line goes on counting between reads: a counting press not heard from
// for 30 s says so.
class BoardWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::seconds Unheard{30};

    // With no server, the board only shows what it is handed (showPresses).
    explicit BoardWindow(std::optional<ServerSettings> server, QWidget *parent = nullptr);
    ~BoardWindow() override;

    // The presses as read, each with its age at the moment of the read.
    void showPresses(const QList<SharedJournal::PressNow> &presses);
    void showProblem(const QString &message);

    // A line's state: "счет", "нет данных 0:45", "готов", "потеря связи", "программа
    // закрыта", "прервано", or "не отвечает 0:45" for a counting press not heard from;
    // the silent, unheard and lost ones are red.
    static QString stateText(const RunRecord &session, qint64 secondsSinceWritten);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void refreshAges();

    QTableWidget *m_table;
    QLabel *m_status;
    QList<SharedJournal::PressNow> m_presses;
    QElapsedTimer m_sinceRead;
    QTimer m_tick;
    std::unique_ptr<WorkerThread> m_thread;
};

} // namespace dravo
