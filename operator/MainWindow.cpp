/*
 * Builds the main window and wires its controls, run model, counter channel, modes and journal to
 * one another. The channel feeds the model through CounterFeed, and the model's signals then drive
 * the rows check, press speed, bell and recorder. The start and end of counting open and close a
 * recorded session, whose figures shownFigures() gathers from the controls and the model together.
 * A job left unfinished can be put back into the window while the mode is Ready. Construction
 * order matters: controls and channel come first, then the model, then the parts that hold
 * references to them, and the journal last.
 */
#include "operator/MainWindow.h"

#include "accounting/RunJobs.h"
#include "controls/Bell.h"
#include "controls/BevelPanel.h"
#include "controls/CheckMenuItem.h"
#include "controls/Fonts.h"
#include "controls/Pictures.h"
#include "controls/Selector.h"
#include "controls/TextField.h"
#include "controls/WindowPlacement.h"
#include "counting/CounterChannel.h"
#include "counting/CounterFeed.h"
#include "counting/LineSilence.h"
#include "counting/Modes.h"
#include "counting/PressSpeed.h"
#include "destinations/DestinationNames.h"
#include "history/JournalWindow.h"
#include "journal/Journal.h"
#include "journal/SessionRecorder.h"
#include "operator/AboutBox.h"
#include "operator/BigFiguresWindow.h"
#include "operator/DestinationRowsView.h"
#include "operator/DestinationsDialog.h"
#include "operator/DestinationSelectors.h"
#include "operator/JobUnderWay.h"
#include "operator/MessagesDialog.h"
#include "operator/MessagesKeeper.h"
#include "operator/ModeView.h"
#include "operator/OperatorGuide.h"
#include "operator/PortDeviceDialog.h"
#include "operator/RunView.h"
#include "operator/SettingsControls.h"
#include "operator/StatusLine.h"
#include "run/RunModel.h"
#include "storage/LastParams.h"
#include "textconv/ErrorRoute.h"
#include "textconv/FieldText.h"
#include "textconv/FigureText.h"
#include "textconv/Wording.h"

#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSysInfo>
#include <QTimer>
#include <QVBoxLayout>

namespace dravo {

namespace {

// The same 700 × 380 pixels that buildMainControls() places its controls in; changing one without
// the other would cut controls off or leave a gap.
constexpr int clientWidth = 700;
constexpr int clientHeight = 380;

} // namespace

// Most parts take references to the controls, channel, status line or model, so each must be built
// after what it refers to. Slots on one signal run in the order they were connected, so moving a
// connect call here can change what a later slot sees.
MainWindow::MainWindow(const MainWindowSetup &setup)
    : m_dataFolder(setup.dataFolder), m_clock(setup.clock), m_ports(setup.ports)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("DRAVO <1.0>"));
    setWindowIcon(programIcon());
    // CustomizeWindowHint lets the title bar's buttons be chosen one by one; the maximise button
    // is left out because the layout holds the window at a fixed size.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(windowFont(13));
    setWindowColours(*this, Colour::MenuBar, Colour::Navy);

    auto *clientArea = new QWidget(this);
    clientArea->setObjectName(QStringLiteral("ClientArea"));
    clientArea->setFixedSize(clientWidth, clientHeight);
    m_controls = buildMainControls(*this, *clientArea);

    m_channel = new CounterChannel(setup.ports, setup.quietLineTime, this);
    m_channel->setObjectName(QStringLiteral("BComPort1"));
    m_statusLine = new StatusLine(this, setup.clock);
    m_messagesKeeper = new MessagesKeeper(*m_statusLine, m_dataFolder, setup.clock);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(m_controls.menuBar);
    layout->addWidget(clientArea);
    layout->addWidget(m_statusLine);
    // The window takes its size from the layout's size hint and cannot be resized by hand, so the
    // client area's fixed size, the menu bar and the status line together decide it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    const MainControls &c = m_controls;
    m_model = std::make_unique<RunModel>();
    // The rows are checked first on every change of the count, as the count field's own
    // handler did: whatever follows the count sees them done. An error in a quantity is the
    // operator's and never stops the message being counted.
    connectHandler(m_model.get(), &RunModel::countChanged, this, [this] { m_model->checkDestinations(); });
    m_runView = std::make_unique<RunView>(
        RunViewFields{
            .run = *c.runField,
            .bundleSize = *c.bundleSizeSelector,
            .format = *c.formatSelector,
            .count = *c.countField,
            .linearMetres = *c.linearMetresField,
            .squareMetres = *c.squareMetresField,
            .bundles = *c.bundlesField,
            .remainder = *c.remainderField,
            .remaining = *c.remainingField,
            .countedBundles = *c.countedBundlesField,
        },
        *m_model);
    m_settings = std::make_unique<SettingsControls>(*c.keepLastRunItem, *c.runField, *c.bundleSizeSelector,
                                                    *c.com1Item, *c.com2Item, *c.formatSelector);
    m_counterFeed = std::make_unique<CounterFeed>(*m_channel, *m_model, *m_statusLine);
    m_rowsView = std::make_unique<DestinationRowsView>(
        DestinationRowFields{
            .selectors = c.destinationSelectors,
            .quantities = c.quantityFields,
            .total = *c.totalField,
            .difference = *c.differenceField,
            .panel = *c.destinationsPanel,
            .listButton = *c.listButton,
            .resetButton = *c.rowsResetButton,
        },
        *m_model);
    // Works on the same selectors as the rows view, but looks after their list of names, which
    // comes from the destinations file; runStartUpSequence() fills it from there.
    m_destinationSelectors =
        std::make_unique<DestinationSelectors>(c.destinationSelectors, m_dataFolder.destinationsFile());
    m_modes = std::make_unique<Modes>(*m_channel, *m_statusLine, setup.lookForDeviceEvery);
    m_modeView = std::make_unique<ModeView>(
        ModeControls{
            .modeButton = *c.modeButton,
            .zeroButton = *c.zeroButton,
            .bundleSize = *c.bundleSizeSelector,
            .format = *c.formatSelector,
            .portMenu = *c.portMenu->menuAction(),
            .com1Item = *c.com1Item,
            .com2Item = *c.com2Item,
            .run = *c.runField,
        },
        *m_modes, *m_model);
    // The rows lock and unlock with the mode, in the same step as the mode's own controls.
    connect(m_modes.get(), &Modes::modeEntered, this, [this](Modes::Mode mode) {
        // Any mode other than Counting unlocks the rows, so a mode added to Modes would leave them
        // open to editing unless it is handled here.
        if (mode == Modes::Mode::Counting)
            m_rowsView->lockForCounting();
        else
            m_rowsView->unlockForReady();
    });

    // The figures are handed over as functions, so each reading is the model's value at that
    // moment and not a copy from construction. Both always hold a value here, though the type
    // allows for none.
    m_pressSpeed = std::make_unique<PressSpeed>([this] { return std::optional<qint64>(m_model->count()); },
                                                [this] { return std::optional<qint64>(m_model->remaining()); },
                                                *m_statusLine);
    connect(m_model.get(), &RunModel::countChanged, m_pressSpeed.get(), [this] { m_pressSpeed->noteCount(); });
    m_lineSilence = std::make_unique<LineSilence>(*m_channel, *m_statusLine, setup.silentLineAfter);
    connect(m_modes.get(), &Modes::countingStarted, m_lineSilence.get(), [this] { m_lineSilence->start(); });
    // Connected before startJournal() adds its own slot to countingEnded, so the silence has been
    // stopped by the time the closing session's figures are read.
    connect(m_modes.get(), &Modes::countingEnded, m_lineSilence.get(), [this] { m_lineSilence->stop(); });

    m_bell = new Bell(this);
    m_programSettings = std::make_unique<ProgramSettings>(m_dataFolder.programSettingsFile());
    connect(m_model.get(), &RunModel::rowDone, this, [this] { ringWhileCounting(); });
    connect(m_model.get(), &RunModel::nearTheEnd, this, [this] { ringWhileCounting(); });

    // The handlers reach m_job and m_journal only when triggered, so they can be connected before
    // either exists. They also have to be in place before the start-up sequence, whose changes to
    // the fields may already set them off; refreshBigFigures() then returns at once because no big
    // window has been made.
    connectWindowHandlers();
    runStartUpSequence();
    c.signalItem->setOn(m_programSettings->beep());
    // Must exist before startJournal(): shownFigures() dereferences m_job for the job's name and
    // order number, and the recorder calls it.
    m_job = new JobUnderWay(*this, *c.jobLabel, *m_programSettings);
    startJournal();
}

// The journal is an addition to the counting: it opens on its own thread once the window
// is up, and is handed the window's figures as they stand; what it is handed before it has
// opened waits for it.
void MainWindow::startJournal()
{
    // Its opening (a first journal made, or brought up to date) would otherwise share the
    // machine with the window's first picture.
    constexpr std::chrono::milliseconds JournalOpensAfter{250};
    const JournalSettings settings =
        readJournalSettings(m_dataFolder.journalSettingsFile(), QSysInfo::machineHostName());
    m_journal = std::make_unique<Journal>(m_dataFolder.journalFile(), settings, m_clock, Journal::DefaultRetryAfter,
                                          Journal::Opening::Later);
    // The journal is also the timer's context object, so if it is destroyed within the delay the
    // call is dropped and the raw pointer in the lambda is never used.
    QTimer::singleShot(JournalOpensAfter, m_journal.get(), [journal = m_journal.get()] { journal->start(); });
    // The recorder gets a function and not a record, so whenever it needs the window's figures it
    // reads them fresh through shownFigures().
    m_recorder = std::make_unique<SessionRecorder>(*m_journal, [this] { return shownFigures(); }, m_clock);
    // A journal's problem lasts until the journal says it is over: counting on does not make it past.
    connect(m_journal.get(), &Journal::problem, this,
            [this](const QString &message) { m_statusLine->showLastingError(message); });
    connect(m_journal.get(), &Journal::problemEnded, this,
            [this](const QString &message) { m_statusLine->lastingErrorEnded(message); });
    connect(m_journal.get(), &Journal::unfinishedJobFound, this,
            [this](const RunRecord &lastSession) { offerToContinue(lastSession); });
    // The order counts: the session is opened in the journal before the feed is told of it, so
    // figures that arrive afterwards have a session to belong to. The operator is asked about the
    // job only when this start does not carry on the last session. The mark for good copies
    // belongs to one session, so it is cleared here before the big figures are redrawn.
    connect(m_modes.get(), &Modes::countingStarted, this, [this](const QString &portName, const QString &devicePath) {
        // A job begun now is this one: the earlier one is no longer offered.
        m_unfinishedJob.reset();
        m_controls.continueJobItem->setEnabled(false);
        m_recorder->sessionOpened(portName, devicePath);
        m_counterFeed->sessionStarted();
        // After the session has opened: nothing counted waits for the answer.
        if (!goesOnWithTheLastSession())
            m_job->askWhetherItStillHolds();
        m_pressSpeed->start();
        m_controls.goodFromHereItem->setEnabled(true);
        m_goodFrom.clear();
        refreshBigFigures();
    });
    // The session is closed in the journal first, then the same window figures are kept in
    // m_lastSession, which the next start compares itself with. Marking good copies is disabled
    // because there is no longer an open session to mark.
    connect(m_modes.get(), &Modes::countingEnded, this, [this](Modes::Ending ending) {
        m_pressSpeed->stop();
        // A lookup with QHash::value() gives a default-constructed SessionEnd for a key that is
        // missing, without any error, so a new Modes::Ending needs its own entry here.
        static const QHash<Modes::Ending, SessionEnd> ends = {{Modes::Ending::ByOperator, SessionEnd::Operator},
                                                              {Modes::Ending::DeviceLost, SessionEnd::DeviceLost},
                                                              {Modes::Ending::ProgramClosed, SessionEnd::ProgramClosed}};
        m_recorder->sessionClosed(ends.value(ending));
        m_lastSession = std::make_unique<RunRecord>(shownFigures());
        m_controls.goodFromHereItem->setEnabled(false);
    });
    connectHandler(m_controls.goodFromHereItem, &QAction::triggered, this, [this] { markGoodFromHere(); });
    // Connected after the rows check made in the constructor, so when the recorder hears of a new
    // count the rows it completed are already marked done in the model, and a record taken then
    // includes them.
    connect(m_model.get(), &RunModel::countChanged, m_recorder.get(), [this] { m_recorder->countChanged(m_model->count()); });
    connect(m_model.get(), &RunModel::metresChanged, m_recorder.get(), [this] {
        m_recorder->metresChanged(m_model->linearHundredths(), m_model->squareHundredths());
    });
    connect(m_recorder.get(), &SessionRecorder::counterRestarted, this, [this](qint64 from, qint64 to) {
        m_statusLine->showError(wording("MainWindow", "Счетчик начал заново: %1 → %2").arg(from).arg(to));
    });
    connect(m_recorder.get(), &SessionRecorder::doubtfulCountSkipped, this, [this](qint64 reading) {
        m_statusLine->showError(wording("MainWindow", "Сомнительное показание счетчика %1 пропущено").arg(reading));
    });
    connect(m_counterFeed.get(), &CounterFeed::deviceErrorShown, m_recorder.get(), [this] { m_recorder->deviceErrorShown(); });
}

// Marks the current place in the open session as the start of good copies. If the recorder refuses
// the mark, nothing in the window changes, so the notice and the big figures never show a place
// that was not recorded. The text joins the clock's time with the count as shown, for instance
// 14:05:09 with counter 1200.
void MainWindow::markGoodFromHere()
{
    if (!m_recorder->markGood())
        return;
    m_goodFrom = wording("MainWindow", "%1 (счетчик %2)")
                     .arg(secondText(m_clock().time()), m_controls.countField->text());
    m_statusLine->showNotice(wording("MainWindow", "Годные с этого места: %1").arg(m_goodFrom));
    refreshBigFigures();
}

// Takes a picture of the window as one record, with most figures held twice: as the text the
// operator sees and as a number for calculation. The starting count is not filled in here; a
// caller that needs it must set it, as goesOnWithTheLastSession() does. It changes nothing, so it
// can be called at any time once m_job, m_pressSpeed and m_lineSilence exist.
RunRecord MainWindow::shownFigures() const
{
    const MainControls &c = m_controls;
    RunRecord record;
    record.runText = c.runField->text();
    record.bundleSize = c.bundleSizeSelector->choice();
    record.format = c.formatSelector->choice();
    record.countAtEnd = c.countField->text();
    {
        // The journal keeps one form of them in every language.
        const RussianWording journalsForm;
        record.linearMetres = metresShown(*m_model, m_model->linearHundredths());
        record.squareMetres = metresShown(*m_model, m_model->squareHundredths());
    }
    record.remaining = c.remainingField->text();
    for (int row = 0; row < destinationRowCount; ++row) {
        // The quantity is taken twice: its text from the field, which may be something that is not
        // a number, and its number from the model's row just below.
        record.rows[row] = {c.destinationSelectors[row]->choice(), c.quantityFields[row]->text(),
                            m_model->row(row).done};
        record.rows[row].quantityNumber = m_model->row(row).quantity.number();
    }
    record.total = c.totalField->text();
    record.difference = c.differenceField->text();
    const RunModel &m = *m_model;
    // A given figure may have no number, for example when its field is empty or unreadable; the
    // optional carries that through, so a missing figure is not recorded as zero.
    const auto given = [](const GivenFigure &figure) -> std::optional<qint64> { return figure.number(); };
    record.numbers.run = given(m.run());
    record.numbers.bundleSize = given(m.bundleSize());
    record.numbers.format = given(m.format());
    record.numbers.countAtEnd = m.count();
    // Metres travel as whole hundredths, so 12345 stands for 123.45, and no rounding creeps in
    // between the model, the journal and a continued job.
    record.numbers.linearHundredths = m.linearHundredths();
    record.numbers.squareHundredths = m.squareHundredths();
    record.numbers.remaining = m.remaining();
    record.numbers.total = m.total();
    record.numbers.difference = m.difference();
    record.jobName = m_job->job().name;
    record.orderNumber = m_job->job().orderNumber;
    record.speedPerHour = m_pressSpeed->copiesPerHour();
    record.silentSeconds = m_lineSilence->silence().count();
    return record;
}

// Nothing here may show a box: the close sequence has already run, or the program is
// going away without one (a test, a failed start). The journal finishes its local writes and
// folds them into its file; it waits for a server only a moment (see Journal).
MainWindow::~MainWindow() = default;

// Connects the buttons, menu items and fields to the window's own actions. Both ways out, the
// button and the menu item, go through close(), so they share one path. The handlers look up their
// targets when they run, which lets the windows and dialogs be made later.
void MainWindow::connectWindowHandlers()
{
    const MainControls &c = m_controls;
    connectHandler(c.exitButton, &QPushButton::clicked, this, [this] { close(); });
    connectHandler(c.exitItem, &QAction::triggered, this, [this] { close(); });
    connectHandler(c.aboutItem, &QAction::triggered, this, [this] { showAboutBox(); });
    connectHandler(c.journalItem, &QAction::triggered, this, [this] { showJournalWindow(); });
    connectHandler(c.jobItem, &QAction::triggered, this, [this] { m_job->editInDialog(); });
    connectHandler(c.continueJobItem, &QAction::triggered, this, [this] { continueJob(); });
    connectHandler(c.messagesItem, &QAction::triggered, this, [this] { showMessages(); });
    connectHandler(c.helpTopicItem, &QAction::triggered, this, [this] { showGuide(); });
    connectHandler(c.bigFiguresItem, &QAction::triggered, this, [this] { showBigFigures(); });
    connectHandler(c.portDeviceItem, &QAction::triggered, this, [this] { showPortDevices(); });
    CheckMenuItem *signal = c.signalItem;
    // The item's new state is written to the program settings straight away, and the constructor
    // reads it back from there at the next start.
    connectHandler(signal, &CheckMenuItem::clicked, this, [this, signal] {
        signal->setOn(!signal->isOn());
        m_programSettings->setBeep(signal->isOn());
    });
    // The big figures follow the fields and not the model's signals, so they are redrawn after the
    // text they copy has changed.
    for (TextField *figure : {c.countField, c.remainingField})
        connect(figure, &TextField::changed, this, [this] { refreshBigFigures(); });
    for (int row = 0; row < destinationRowCount; ++row) {
        connect(c.quantityFields[row], &TextField::changed, this, [this] { refreshBigFigures(); });
        connect(c.destinationSelectors[row], &Selector::chosen, this, [this] { refreshBigFigures(); });
    }
    connect(c.rowsResetButton, &QPushButton::clicked, this, [this] { refreshBigFigures(); });
    connectHandler(m_statusLine, &StatusLine::clicked, this, [this] { showMessages(); });
    connectHandler(c.listButton, &QPushButton::clicked, this, [this] { showDestinationsDialog(); });
    CheckMenuItem *keepLastRun = c.keepLastRunItem;
    // Only the tick changes here. The settings object was built on this item, and
    // runCloseSequence() saves that object, so nothing is written at the click.
    connectHandler(keepLastRun, &CheckMenuItem::clicked, this, [keepLastRun] { keepLastRun->setOn(!keepLastRun->isOn()); });
}

// The saved parameters are loaded into the controls first, and only then does the model update
// from them; the other way round it would work from the values the controls had before loading.
// The destination names come last, so a failure there leaves the run's figures already in place.
void MainWindow::runStartUpSequence()
{
    // A failed step ends the sequence; the window still opens with what was set up.
    runHandler([this] {
        loadLastParams(m_dataFolder, *m_settings);
        m_model->update();
        m_destinationSelectors->reloadIfFileExists();
    });
}

// Makes the two modal dialogs; until it has run, showAboutBox() and showDestinationsDialog() do
// nothing. The null checks let it be called again without making a second pair.
void MainWindow::createDialogs()
{
    if (!m_aboutBox)
        m_aboutBox = new AboutBox(this);
    if (!m_destinationsDialog)
        m_destinationsDialog = new DestinationsDialog(this, DestinationNames(m_dataFolder.destinationsFile()),
                                                      *m_destinationSelectors);
}

void MainWindow::runCloseSequence()
{
    // The exchange sets the flag before any step runs, so a second call, even one made while the
    // first is still at work, returns at once and nothing is closed or saved twice.
    if (std::exchange(m_closeSequenceRun, true))
        return;
    if (m_bigFigures && m_bigFigures->isVisible())
        m_bigFigures->keepPlace();
    // Kept outside the guarded steps and ahead of them, so trouble in closing the port or saving
    // the parameters cannot cost the stored messages.
    m_messagesKeeper->writeNow();
    runHandler([this] {
        m_modes->closePortAtExit();
        saveLastParams(m_dataFolder, *m_settings);
    });
}

void MainWindow::showAboutBox()
{
    if (m_aboutBox)
        m_aboutBox->exec();
}

void MainWindow::showDestinationsDialog()
{
    if (m_destinationsDialog)
        m_destinationsDialog->exec();
}

// The window is made on first use and then kept, so later calls bring the same one to the front.
// Reasons for a stop entered there go back through the callback to the journal that does the
// recording. The callback holds a plain pointer, so the journal must outlive any call the window
// makes to it.
void MainWindow::showJournalWindow()
{
    if (!m_journalWindow)
        m_journalWindow = new JournalWindow(this, m_journal->file(), m_journal->settings(), m_clock,
                                            [journal = m_journal.get()](const QString &runId, const QDateTime &started,
                                                                        const QString &reason) {
                                                journal->setStopReason(runId, started, reason);
                                            });
    m_journalWindow->show();
    m_journalWindow->raise();
    m_journalWindow->activateWindow();
}

void MainWindow::showMessages()
{
    if (!m_messagesDialog)
        m_messagesDialog = new MessagesDialog(this, *m_statusLine);
    m_messagesDialog->show();
    m_messagesDialog->raise();
    m_messagesDialog->activateWindow();
}

void MainWindow::showGuide()
{
    if (!m_guide)
        m_guide = new OperatorGuide(this);
    m_guide->show();
    m_guide->raise();
    m_guide->activateWindow();
}

// Unlike the messages and the guide, this dialog runs modally: exec() returns only when it is
// closed. It is kept afterwards and shown again at the next call.
void MainWindow::showPortDevices()
{
    if (!m_portDevices)
        m_portDevices = new PortDeviceDialog(this, m_ports);
    m_portDevices->exec();
}

void MainWindow::showBigFigures()
{
    if (!m_bigFigures)
        m_bigFigures = new BigFiguresWindow(this, *m_programSettings);
    m_bigFigures->show();
    // Must follow show(): refreshBigFigures() returns early while the window is not visible, so
    // the other order would open it with old or empty figures.
    refreshBigFigures();
    m_bigFigures->raise();
    m_bigFigures->activateWindow();
}

// Only while the window is open: the count changes with every message.
void MainWindow::refreshBigFigures()
{
    if (!m_bigFigures || !m_bigFigures->isVisible())
        return;
    const MainControls &c = m_controls;
    BigFigures figures;
    figures.count = c.countField->text();
    figures.remaining = c.remainingField->text();
    figures.nearTheEnd = m_model->isNearTheEnd();
    figures.goodFrom = m_goodFrom;
    // When no destination needs copies at present, both fields keep their default values, so a
    // finished row's name does not linger in the big window.
    if (const auto need = m_model->currentNeed()) {
        figures.destination = need->name;
        figures.destinationNeeds = need->copies;
    }
    m_bigFigures->showFigures(figures);
}

// Both conditions are read at each signal, so switching the item off silences the next ring. The
// check on the mode also keeps the bell quiet while continueJob() restores a count and its done
// rows, since that runs only in Ready.
void MainWindow::ringWhileCounting()
{
    if (m_controls.signalItem->isOn() && m_modes->mode() == Modes::Mode::Counting)
        m_bell->ring();
}

void MainWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window gets a show event each time it reappears, for example after being minimised; the
    // flag limits centring to the first, so the place the operator moved it to is kept.
    if (!m_centred) {
        m_centred = true;
        centreOnScreen(*this);
    }
}

// Tells whether the session now starting carries on the last one. shownFigures() leaves the
// starting count unset, so the count on show is put there, as text and as number: a window
// standing at 1200 is compared as a session that starts at 1200. With no last session the answer
// is false, and the comparison is not made.
bool MainWindow::goesOnWithTheLastSession() const
{
    RunRecord starting = shownFigures();
    starting.countAtStart = starting.countAtEnd;
    starting.numbers.countAtStart = starting.numbers.countAtEnd;
    return m_lastSession && continuesJob(*m_lastSession, starting);
}

void MainWindow::offerToContinue(const RunRecord &lastSession)
{
    // The journal opens later and on its own thread, so its answer can arrive after counting has
    // begun; the offer is then dropped, because restoring the old figures would overwrite the job
    // being counted.
    if (m_modes->mode() != Modes::Mode::Ready)
        return;
    m_unfinishedJob = std::make_unique<RunRecord>(lastSession);
    m_controls.continueJobItem->setEnabled(true);
    m_statusLine->showOffer(wording("MainWindow", "Тираж не закончен: отсчитано %1 из %2. Продолжить его: Файл → Продолжить тираж")
                                 .arg(lastSession.countAtEnd, lastSession.runText));
}

// The window as it stood when the job's last session ended: the figures, the rows' names and
// quantities, the rows done and the total as they were, so counting on adds each row once.
// The next session starts at the count the last one stopped at, so the history carries on
// the same job.
void MainWindow::continueJob()
{
    // The menu item is disabled at the same moments the record is dropped, but the state is
    // checked again here because the steps below overwrite the whole window.
    if (!m_unfinishedJob || m_modes->mode() != Modes::Mode::Ready)
        return;
    // Takes the record out of the member and copies it, so the offer can be used only once and the
    // steps below work on their own copy.
    const RunRecord job = *std::exchange(m_unfinishedJob, nullptr);
    m_controls.continueJobItem->setEnabled(false);
    const MainControls &c = m_controls;
    runHandler([&] {
        m_rowsView->resetRows();
        c.runField->write(job.runText);
        for (const auto &[selector, choice] : {std::pair(c.bundleSizeSelector, job.bundleSize),
                                               std::pair(c.formatSelector, job.format)}) {
            // A size or format no longer in its list gives -1, and the selector is then left as it
            // is.
            if (const qsizetype at = selector->items().indexOf(choice); at >= 0)
                selector->choose(int(at));
        }
        m_model->update();
        // Before the rows, which have no choice yet: the rows done are marked below, with
        // their quantities already in the total set after them.
        const RunNumbers &kept = job.numbers;
        // A count missing from the record becomes 0. The record keeps 64 bits and the model takes
        // 32, hence the cast.
        m_model->setCount(qint32(kept.countAtEnd.value_or(0)));
        m_model->setMetres(kept.linearHundredths.value_or(0), kept.squareHundredths.value_or(0));
        m_model->recompute();
        for (int row = 0; row < destinationRowCount; ++row) {
            const DestinationRowRecord &keptRow = job.rows[row];
            // Rows are filled from the top, so the first one without a name ends the list; nothing
            // below it is restored.
            if (keptRow.name.isEmpty())
                break;
            Selector *selector = c.destinationSelectors[row];
            qsizetype at = selector->items().indexOf(keptRow.name);
            // A name gone from the list since: kept for this row, so the job stays whole.
            if (at < 0) {
                selector->setItems(selector->items() << keptRow.name);
                at = selector->items().size() - 1;
            }
            selector->choose(int(at));
            // The last row has none after it to follow on to. With three rows, for instance, the
            // call is made for rows 0 and 1 but not for row 2.
            if (row + 1 < destinationRowCount)
                m_rowsView->followChoice(row);
            c.quantityFields[row]->write(keptRow.quantity);
            if (keptRow.done)
                m_model->markDone(row);
        }
        // Comes after every choice, quantity and done mark, any of which could have altered the
        // totals; the recorded values have the last word.
        m_model->setTotals(kept.total.value_or(0), kept.difference.value_or(0));
        m_job->set({job.jobName, job.orderNumber});
        // The restored record now stands as the last session, so if counting starts with these
        // figures unchanged, goesOnWithTheLastSession() compares against this job, and the
        // operator need not be asked whether it still holds.
        m_lastSession = std::make_unique<RunRecord>(job);
    });
    m_statusLine->showNotice(wording("MainWindow", "Тираж продолжен: отсчитано %1 из %2").arg(job.countAtEnd, job.runText));
}

} // namespace dravo
