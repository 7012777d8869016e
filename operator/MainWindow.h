#pragma once

#include "counting/LineSilence.h"
#include "counting/MessageFramer.h"
#include "counting/Modes.h"
#include "operator/MainLayout.h"
#include "port/PortDevices.h"
#include "storage/Clock.h"
#include "storage/DataFolder.h"
#include "storage/ProgramSettings.h"

#include <QWidget>
#include <chrono>
#include <memory>

namespace dravo {

class AboutBox;
class BigFiguresWindow;
class Bell;
class CounterChannel;
class CounterFeed;
class DestinationRowsView;
class DestinationSelectors;
class DestinationsDialog;
class Journal;
class JobUnderWay;
class JournalWindow;
class MessagesDialog;
class MessagesKeeper;
class ModeView;
class OperatorGuide;
class PortDeviceDialog;
class PressSpeed;
class SessionRecorder;
struct RunRecord;
class RunModel;
class RunView;
class SettingsControls;
class StatusLine;

// What the main window needs from outside: the data folder and where the port names lead.
// The program finds both on this machine; tests point them at temporary places.
struct MainWindowSetup
{
    DataFolder dataFolder;
    PortDevices ports;
    // How long the line must be quiet before an unterminated message counts.
    std::chrono::milliseconds quietLineTime = MessageFramer::DefaultQuietTime;
    // How long the line may say nothing while counting before the status line says so.
    std::chrono::milliseconds silentLineAfter = LineSilence::DefaultAfter;
    // How often a lost device is looked for again.
    std::chrono::milliseconds lookForDeviceEvery = Modes::LookForReturnEvery;
    // The time the status line shows its errors with.
    Clock clock = systemClock();
};

// The counting window. The run's figures are the model's; the fields are its views. It
// builds the controls, hands each part what it works on, and runs the start-up sequence
// (last parameters, run figures, destination names) while it is being made.
class MainWindow : public QWidget
{
public:
    explicit MainWindow(const MainWindowSetup &setup);
    ~MainWindow() override;

    // The about box, then the destinations dialog, after the window itself.
    void createDialogs();

    // After the event loop: the port is closed, then the last parameters are written.
    // Runs once; an error is shown in the error box and the rest is skipped.
    void runCloseSequence();

    // The run's figures the fields show.
    RunModel &runModel() { return *m_model; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void connectWindowHandlers();
    void runStartUpSequence();
    void showAboutBox();
    void showDestinationsDialog();
    void showJournalWindow();
    void showMessages();
    void showGuide();
    void showPortDevices();
    void showBigFigures();
    void refreshBigFigures();
    void ringWhileCounting();
    // Whether counting as the window now stands goes on with the job of the last session.
    bool goesOnWithTheLastSession() const;
    void offerToContinue(const RunRecord &lastSession);
    void continueJob();
    void startJournal();
    // The make-ready mark, told in the status line.
    void markGoodFromHere();
    RunRecord shownFigures() const;

    DataFolder m_dataFolder;
    MainControls m_controls;
    CounterChannel *m_channel;
    StatusLine *m_statusLine;
    MessagesKeeper *m_messagesKeeper;
    std::unique_ptr<RunModel> m_model;
    std::unique_ptr<RunView> m_runView;
    std::unique_ptr<CounterFeed> m_counterFeed;
    std::unique_ptr<DestinationRowsView> m_rowsView;
    std::unique_ptr<DestinationSelectors> m_destinationSelectors;
    std::unique_ptr<Modes> m_modes;
    std::unique_ptr<ModeView> m_modeView;
    std::unique_ptr<PressSpeed> m_pressSpeed;
    std::unique_ptr<LineSilence> m_lineSilence;
    std::unique_ptr<Journal> m_journal;
    std::unique_ptr<SessionRecorder> m_recorder;
    std::unique_ptr<SettingsControls> m_settings;
    Clock m_clock;
    AboutBox *m_aboutBox = nullptr;
    DestinationsDialog *m_destinationsDialog = nullptr;
    JournalWindow *m_journalWindow = nullptr;
    MessagesDialog *m_messagesDialog = nullptr;
    OperatorGuide *m_guide = nullptr;
    PortDeviceDialog *m_portDevices = nullptr;
    PortDevices m_ports;
    BigFiguresWindow *m_bigFigures = nullptr;
    Bell *m_bell;
    std::unique_ptr<ProgramSettings> m_programSettings;
    JobUnderWay *m_job = nullptr;
    // This session's make-ready mark as the status line told it; empty before it.
    QString m_goodFrom;
    // The journal's last session when it left its job unfinished, until counting begins.
    std::unique_ptr<RunRecord> m_unfinishedJob;
    // The figures as the last session of this program's run left them: a session that goes
    // on from them goes on with the same job.
    std::unique_ptr<RunRecord> m_lastSession;
    bool m_closeSequenceRun = false;
    bool m_centred = false;
};

} // namespace dravo
