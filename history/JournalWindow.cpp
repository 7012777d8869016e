/*
 * Shows the runs of a range of shift days with their totals, the chart and stops of the chosen
 * line, and exports or prints them. showRange drops earlier answers and asks the local or the
 * shared reader; the answer comes later to showRead, which records what is now shown and fills the
 * table through showRuns. Choosing a row there starts a second read, of samples, which ends in
 * showSamples. Totals, stops, report and CSV all work from the runs in m_runs, so the asked range
 * is kept apart from the shown one while a read is under way.
 */
#include "history/JournalWindow.h"

#include "accounting/RunColumns.h"
#include "accounting/RunTotals.h"
#include "board/BoardWindow.h"
#include "controls/Buttons.h"
#include "controls/Colour.h"
#include "controls/Fonts.h"
#include "controls/Pictures.h"
#include "dispatch/PackingListDialog.h"
#include "history/HistoryReader.h"
#include "history/LocalHistory.h"
#include "history/RunChartView.h"
#include "history/RunsModel.h"
#include "history/SharedHistory.h"
#include "history/StopsPanel.h"
#include "journal/JournalCsv.h"
#include "reports/DocumentOutput.h"
#include "reports/SaveFileChoice.h"
#include "textconv/ErrorRoute.h"
#include "textconv/Exception.h"
#include "textconv/FigureText.h"
#include "textconv/Wording.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace dravo {

namespace {

const QString dayFormat = QStringLiteral("dd.MM.yyyy");

QDateEdit *dateEdit(QWidget *parent, const QString &objectName, const QDate &date)
{
    auto *edit = new QDateEdit(date, parent);
    edit->setObjectName(objectName);
    edit->setDisplayFormat(dayFormat);
    edit->setCalendarPopup(true);
    // The calendar names its months in Russian whatever the machine's locale.
    edit->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    return edit;
}

QPushButton *button(QWidget *parent, const QString &objectName, const QString &caption)
{
    auto *pushButton = new QPushButton(caption, parent);
    pushButton->setObjectName(objectName);
    return pushButton;
}

// Sized on the rows in sight and a few after, never on thousands.
void sizeToFirstRows(QTableView &table)
{
    // The precision is how many rows are looked at for a column's width, so a wider text further
    // down does not widen its column.
    table.horizontalHeader()->setResizeContentsPrecision(50);
    table.verticalHeader()->setResizeContentsPrecision(50);
    table.resizeColumnsToContents();
}

} // namespace

// m_calendar is made from m_settings, since the parameter has been moved from by then; m_settings
// must therefore stay declared before m_calendar in the class.
JournalWindow::JournalWindow(QWidget *parent, QString journalFile, JournalSettings settings, Clock clock,
                             GiveStopReason giveStopReason)
    : QWidget(parent, Qt::Window), m_settings(std::move(settings)), m_clock(std::move(clock)),
      m_giveStopReason(std::move(giveStopReason)), m_calendar(m_settings.shiftStarts)
{
    setObjectName(QStringLiteral("JournalWindow"));
    setWindowTitle(wording("JournalWindow", "Журнал тиражей"));
    setWindowIcon(programIcon());
    setFont(windowFont(12));
    setWindowColours(*this, Colour::ButtonFace, Colour::Navy);
    // The maker is called on the reader's own thread, at its first read. It holds a copy of the
    // file name and touches nothing of this window. The reader is a child of the window and goes
    // with it.
    m_local = new HistoryReader(
        QStringLiteral("local-history"), [journalFile] { return std::make_unique<LocalHistory>(journalFile); }, this);
    listenTo(m_local, false);
    if (m_settings.server) {
        // The server and press are copied into the maker for the same reason: it runs on another
        // thread, where m_settings must not be read.
        m_shared = new HistoryReader(QStringLiteral("shared-history"),
                                     [server = *m_settings.server, press = m_settings.press] {
                                         return std::make_unique<SharedHistory>(server, press);
                                     },
                                     this);
        listenTo(m_shared, true);
    }

    // The widgets come after the readers, because buildRangeBar looks at m_shared to decide
    // whether to offer the choice of presses. showRange comes last: it reads the date fields and
    // writes to m_message, so all of them must exist.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildRangeBar());
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("journalMessage"));
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_message->hide();
    layout->addWidget(m_message);
    layout->addWidget(buildTables(), 1);
    // As large as the screen leaves room for, up to what the history needs.
    QSize size(1260, 960);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.95);
    resize(size);
    showRange();
    m_table->setFocus();
}

JournalWindow::~JournalWindow() = default;

// Whether an answer holds the runs of all presses is bound to its reader here, so showRead need
// not ask the press choice, which tells only what is wanted next.
void JournalWindow::listenTo(HistoryReader *reader, bool allPresses)
{
    connect(reader, &HistoryReader::runsRead, this,
            [this, reader, allPresses](const RunsRead &read) { showRead(reader, read, allPresses); });
    // A chart asked of the journal whose runs were shown before is no longer wanted.
    connect(reader, &HistoryReader::samplesRead, this, [this, reader](const SamplesRead &read) {
        if (reader == m_shownReader)
            showSamples(read);
    });
}

// Makes a board only when there is none; otherwise the click brings the present one to the front.
void JournalWindow::showBoard()
{
    if (!m_board)
        m_board = new BoardWindow(m_settings.server, this);
    m_board->show();
    m_board->raise();
    m_board->activateWindow();
}

QWidget *JournalWindow::buildRangeBar()
{
    // Two rows, the range and what is done with it, so that the window fits a screen
    // 1024 pixels wide.
    auto *bar = new QWidget(this);
    auto *rows = new QVBoxLayout(bar);
    rows->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    auto *actions = new QHBoxLayout;
    rows->addLayout(row);
    rows->addLayout(actions);
    if (m_shared) {
        row->addWidget(new QLabel(wording("JournalWindow", "Записи:"), bar));
        m_presses = new QComboBox(bar);
        m_presses->setObjectName(QStringLiteral("pressChoice"));
        m_presses->addItems({wording("JournalWindow", "эта машина"), wording("JournalWindow", "все машины")});
        // Connected after the items are added: the first item put into an empty box changes its
        // current index, and showRange would then run before the date fields are made.
        connectHandler(m_presses, &QComboBox::currentIndexChanged, this, [this] { showRange(); });
        row->addWidget(m_presses);
        // What every press is doing now, beside the history.
        QPushButton *now = button(bar, QStringLiteral("nowButton"), wording("JournalWindow", "Сейчас"));
        connectHandler(now, &QPushButton::clicked, this, [this] { showBoard(); });
        row->addWidget(now);
        row->addSpacing(12);
    }
    // The day is the shift calendar's for the present moment, which need not be the clock's date.
    // Both ends of the range are included, so six days back gives seven days: on 13 January the
    // fields start as 7 and 13 January.
    const QDate today = m_calendar.dayOf(m_clock());
    m_fromDate = dateEdit(bar, QStringLiteral("fromDate"), today.addDays(-6));
    m_toDate = dateEdit(bar, QStringLiteral("toDate"), today);
    row->addWidget(new QLabel(wording("JournalWindow", "Смены с"), bar));
    row->addWidget(m_fromDate);
    row->addWidget(new QLabel(wording("JournalWindow", "по"), bar));
    row->addWidget(m_toDate);
    QPushButton *show = button(bar, QStringLiteral("showButton"), wording("JournalWindow", "Показать"));
    connectHandler(show, &QPushButton::clicked, this, [this] { showRange(); });
    row->addWidget(show);
    m_rangeText = new QLabel(bar);
    m_rangeText->setObjectName(QStringLiteral("rangeText"));
    // Shown whole where there is room; it never widens the window.
    m_rangeText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_rangeText, 1);

    QPushButton *csv = button(bar, QStringLiteral("csvButton"), wording("JournalWindow", "Сохранить CSV…"));
    connectHandler(csv, &QPushButton::clicked, this, [this] {
        chooseFile(wording("JournalWindow", "Сохранить журнал в CSV"), QStringLiteral(".csv"),
                   wording("JournalWindow", "Таблицы CSV (*.csv)"), &JournalWindow::exportCsv);
    });
    QPushButton *pdf = button(bar, QStringLiteral("pdfButton"), wording("JournalWindow", "Отчет PDF…"));
    connectHandler(pdf, &QPushButton::clicked, this, [this] {
        chooseFile(wording("JournalWindow", "Сохранить сменный отчет"), QStringLiteral(".pdf"),
                   wording("JournalWindow", "Документы PDF (*.pdf)"), &JournalWindow::writeReport);
    });
    QPushButton *printButton = button(bar, QStringLiteral("printButton"), wording("JournalWindow", "Печать…"));
    connectHandler(printButton, &QPushButton::clicked, this, [this] { openPrintDialog(); });
    // The chosen job's bundles per destination, and their labels.
    QPushButton *packing = button(bar, QStringLiteral("packingButton"), wording("JournalWindow", "Упаковочный лист…"));
    connectHandler(packing, &QPushButton::clicked, this, [this] { showPackingList(); });
    for (QPushButton *action : {csv, pdf, printButton, packing})
        actions->addWidget(action);
    actions->addStretch(1);
    return bar;
}

QWidget *JournalWindow::buildTables()
{
    auto *split = new QSplitter(Qt::Vertical, this);
    m_runs = new RunsModel(this);
    m_table = new QTableView(split);
    m_table->setObjectName(QStringLiteral("runsTable"));
    m_table->setModel(m_runs);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setAlternatingRowColors(true);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    // One row height for all: the view never measures rows it does not show.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    m_table->horizontalHeader()->setStretchLastSection(true);
    QPalette palette = m_table->palette();
    palette.setColor(QPalette::AlternateBase, toQColor(Colour::InfoBackground));
    palette.setColor(QPalette::Text, toQColor(Colour::Navy));
    m_table->setPalette(palette);
    // Connected after setModel, which gives the view a new selection model; another setModel would
    // need a new connection. An invalid index has row -1, which both methods take as nothing
    // chosen. They use m_chart and m_stops, made further down, so no row may become current before
    // this method ends.
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                showChartOf(current.row());
                showStopsOf(current.row());
            });

    auto *lower = new QWidget(split);
    auto *lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    m_totals = new QLabel(lower);
    m_totals->setObjectName(QStringLiteral("rangeTotals"));
    m_totals->setFont(windowFont(12, true));
    m_totals->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lowerLayout->addWidget(m_totals);
    m_accountingTotals = new QLabel(lower);
    m_accountingTotals->setObjectName(QStringLiteral("accountingTotals"));
    m_accountingTotals->setFont(windowFont(12, true));
    m_accountingTotals->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lowerLayout->addWidget(m_accountingTotals);
    // The shifts' table across the window, the chosen line's chart and its stops side by
    // side under it: each keeps room for what it shows on a screen 1280 pixels wide.
    auto *shiftsAndChosen = new QSplitter(Qt::Vertical, lower);
    shiftsAndChosen->setChildrenCollapsible(false);
    m_shiftTotals = new QTableWidget(shiftsAndChosen);
    m_shiftTotals->setObjectName(QStringLiteral("shiftTotals"));
    m_shiftTotals->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_shiftTotals->verticalHeader()->hide();
    m_shiftTotals->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_shiftTotals->verticalHeader()->setDefaultSectionSize(m_table->verticalHeader()->defaultSectionSize());
    m_shiftTotals->setAlternatingRowColors(true);
    m_shiftTotals->setPalette(palette);
    // The header and three rows stay in sight however far the splitter is moved; m_table gets the
    // same below.
    m_shiftTotals->setMinimumHeight(m_shiftTotals->horizontalHeader()->sizeHint().height()
                                    + 3 * m_shiftTotals->verticalHeader()->defaultSectionSize());
    auto *chosen = new QSplitter(Qt::Horizontal, shiftsAndChosen);
    chosen->setChildrenCollapsible(false);
    m_chart = new RunChartView(chosen);
    m_stops = new StopsPanel(chosen, m_settings.stopReasons);
    connect(m_stops, &StopsPanel::reasonGiven, this, &JournalWindow::giveReason);
    chosen->setStretchFactor(0, 3);
    chosen->setStretchFactor(1, 2);
    shiftsAndChosen->setStretchFactor(0, 1);
    shiftsAndChosen->setStretchFactor(1, 3);
    lowerLayout->addWidget(shiftsAndChosen, 1);
    split->setChildrenCollapsible(false);
    m_table->setMinimumHeight(m_table->horizontalHeader()->sizeHint().height()
                              + 3 * m_table->verticalHeader()->defaultSectionSize());
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    return split;
}

// The box is made only along with m_shared, so a true answer means that there is a shared reader,
// and showRange uses it unchecked on that ground. Index 1 is the second item added in
// buildRangeBar; the two must change together.
bool JournalWindow::choosesAllPresses() const
{
    return m_presses && m_presses->currentIndex() == 1;
}

// Returns as soon as the read is asked for. Until the answer comes, the table, the totals and the
// shown range stay those of the previous read.
void JournalWindow::showRange()
{
    // Whatever was asked before, of either journal, is superseded.
    for (HistoryReader *reader : {m_local, m_shared}) {
        if (reader)
            reader->dropAnswers();
    }
    const QDate first = m_fromDate->date();
    const QDate last = m_toDate->date();
    if (first > last) {
        // With the dates the wrong way round no journal is asked. The shown reader is cleared
        // before showRuns, so that showChartOf offers its hint and asks for no samples.
        m_readingRuns = false;
        m_shownReader = nullptr;
        m_shownAllPresses = false;
        m_rangeText->clear();
        showRuns({{}, wording("JournalWindow", "Дата «с» (%1) позже даты «по» (%2): выберите диапазон заново")
                          .arg(dayText(first), dayText(last)),
                  {}},
                 false);
        return;
    }
    // The end is the beginning of the day after the last one, so that the last day is read whole:
    // for 7 to 13 January the read goes up to the beginning of the 14th. These go into m_askedFrom
    // and m_askedTo only, because a report made while the read is under way must still name the
    // range in the table.
    m_askedFrom = m_calendar.dayBegins(first);
    m_askedTo = m_calendar.dayBegins(last.addDays(1));
    const bool allPresses = choosesAllPresses();
    (allPresses ? m_shared : m_local)->readRuns(m_askedFrom, m_askedTo, m_calendar);
    m_readingRuns = true;
    showMessage(allPresses ? wording("JournalWindow", "Чтение общего журнала…") : wording("JournalWindow", "Чтение журнала…"), false);
}

void JournalWindow::showRead(HistoryReader *reader, const RunsRead &read, bool allPresses)
{
    m_readingRuns = false;
    // Set before showRuns, which selects a row and so leads to showChartOf: that asks this reader
    // for the samples, and chartTitle looks at m_shownAllPresses.
    m_shownReader = reader;
    m_shownAllPresses = allPresses;
    // The asked range is still the one this answer belongs to, since showRange drops all earlier
    // answers before it changes the range.
    m_shownFrom = m_askedFrom;
    m_shownTo = m_askedTo;
    m_rangeText->setText(QStringLiteral("(%1 — %2)").arg(momentText(m_shownFrom), momentText(m_shownTo)));
    if (allPresses && !read.problem.isEmpty())
        showRuns({{}, read.problem + wording("JournalWindow", ". Журнал этой машины доступен: выберите «эта машина»."), {}}, true);
    else
        showRuns(read, allPresses);
}

void JournalWindow::showRuns(const RunsRead &read, bool withPress)
{
    // The runs and their timelines are replaced together, before showTotals, which works the
    // totals out from both. New runs with old timelines would share runs out between shifts
    // wrongly.
    m_runs->setRuns(read.runs, withPress);
    m_timelines = read.timelines;
    showMessage(read.problem, true);
    sizeToFirstRows(*m_table);
    showTotals();

    // The latest job is the one most often looked at.
    if (m_runs->jobs().isEmpty()) {
        // With no row to become current, the selection reports nothing, so the chart and the stops
        // are cleared by hand. In the other branch selectRow makes the job's line current, and the
        // connection made in buildTables fills them both.
        showChartOf(-1);
        showStopsOf(-1);
    } else {
        m_table->selectRow(m_runs->lineOfJob(int(m_runs->jobs().size()) - 1));
    }
}

void JournalWindow::showTotals()
{
    // Worked out anew from all runs shown, not adjusted, so it can be called after any change to
    // m_runs; giveReason does so.
    const RangeTotals totals = totalsOf(m_runs->sessions(), m_runs->jobs(), m_calendar, m_timelines);
    m_totals->setText(rangeTotalsText(totals.range));
    m_accountingTotals->setText(accountingTotalsText(totals.range));
    const QList<QStringList> shifts = shiftTotalsTable(totals, m_calendar);
    // clear() takes away the headers as well as the cells. The column count is set before the
    // labels, because labels are taken only for columns that exist.
    m_shiftTotals->clear();
    m_shiftTotals->setColumnCount(int(shifts.first().size()));
    m_shiftTotals->setHorizontalHeaderLabels(shifts.first());
    // The first list holds the captions, so it must be there even when there are no shifts. A
    // table of 4 lists gives 3 rows, and shifts[1] goes into row 0.
    m_shiftTotals->setRowCount(int(shifts.size()) - 1);
    for (int row = 1; row < shifts.size(); ++row) {
        for (int column = 0; column < shifts[row].size(); ++column) {
            auto *item = new QTableWidgetItem(shifts[row][column]);
            // The first two columns are text and the rest figures; report() aligns its shift table
            // by the same rule.
            if (column >= 2)
                item->setTextAlignment(Qt::AlignVCenter | Qt::AlignRight);
            m_shiftTotals->setItem(row - 1, column, item);
        }
    }
    m_shiftTotals->resizeColumnsToContents();
}

// Gathers the stops of one session, or of all the job's sessions when the job's own line is
// chosen. A row outside the table leaves the list empty, which clears the panel. Without a
// GiveStopReason function no stop is marked as one that can be given a reason here.
void JournalWindow::showStopsOf(int row)
{
    QList<StopsPanel::Line> lines;
    if (row >= 0 && row < m_runs->rowCount()) {
        const RunsModel::Line &line = m_runs->line(row);
        const RunJob &job = m_runs->jobs()[line.job];
        for (int session = 0; session < job.sessions.size(); ++session) {
            if (line.isSession() && session != line.session)
                continue;
            // Two steps of lookup: job.sessions holds positions in the list of all sessions, while
            // line.session is a position within the job. With job.sessions {4, 7} and line.session
            // 1, the record is sessions()[7].
            const RunRecord &record = m_runs->sessions()[job.sessions[session]];
            // The press's own file is where a reason is kept: another press's records are
            // given theirs on that press.
            const bool own = m_giveStopReason && (!m_shownAllPresses || record.press == m_settings.press);
            for (const PressStop &stop : record.stops)
                lines << StopsPanel::Line{record.id, stop, own};
        }
    }
    m_stops->showStops(lines);
}

void JournalWindow::showPackingList()
{
    const QModelIndex current = m_table->currentIndex();
    // The index can be invalid with runs in the table, when no row is current; both cases end in
    // the same request to choose a run.
    if (!current.isValid() || m_runs->rowCount() == 0) {
        showMessage(wording("JournalWindow", "Выберите тираж в таблице: упаковочный лист составляется на тираж"), true);
        return;
    }
    // The job as its last session left it: its rows, bundle size and name; and all it counted.
    const RunJob &job = m_runs->jobs()[m_runs->line(current.row()).job];
    // open() returns at once, so the dialog is made on the heap and deletes itself when closed; a
    // local one would be gone as this method ends.
    auto *dialog = new PackingListDialog(this, m_runs->sessions()[job.last()], job.counted.copies);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

// The reason is handed on to be kept before the table takes it: should that throw, the runs and
// totals here stay as they were. The shown record is then changed in place, with no new read of
// the journal. The totals follow because they are worked out from the same records.
void JournalWindow::giveReason(const QString &runId, const QDateTime &stopStarted, const QString &reason)
{
    m_giveStopReason(runId, stopStarted, reason);
    m_runs->setStopReason(runId, stopStarted, reason);
    showTotals();
}

// An empty text hides the line. showRuns relies on this: a read without a problem passes an empty
// one, and the message about reading disappears.
void JournalWindow::showMessage(const QString &text, bool problem)
{
    QPalette palette = m_message->palette();
    palette.setColor(QPalette::WindowText, toQColor(problem ? Colour::Maroon : Colour::Navy));
    m_message->setPalette(palette);
    m_message->setText(text);
    m_message->setVisible(!text.isEmpty());
}

// Asks for the samples and shows the title with a waiting text meanwhile; showSamples completes
// the chart. Row -1, a row past the end, or no shown reader gives the hint to choose a run
// instead.
void JournalWindow::showChartOf(int row)
{
    if (row < 0 || row >= m_runs->rowCount() || !m_shownReader) {
        m_readingChart = false;
        m_chart->setContent({QString(), {}, wording("JournalWindow", "Выберите тираж в таблице"), {}});
        return;
    }
    // A job's line shows its sessions one after another; a session's line, that session.
    const RunsModel::Line &line = m_runs->line(row);
    const RunJob &job = m_runs->jobs()[line.job];
    // The order of the ids matters: the reader joins the timelines in this order, so the chart
    // follows the job from its first session to its last.
    QStringList ids;
    for (int session = 0; session < job.sessions.size(); ++session) {
        if (!line.isSession() || session == line.session)
            ids << m_runs->sessions()[job.sessions[session]].id;
    }
    // Kept in a member because the answer carries samples only. A newer request for samples
    // supersedes the older, so the title set last is the one that belongs to the answer
    // showSamples gets.
    m_chartTitle = chartTitle(row);
    m_chart->setContent({m_chartTitle, {}, wording("JournalWindow", "Чтение хода тиража…"), {}});
    m_readingChart = true;
    m_shownReader->readSamples(ids);
}

// "Тираж 1000, начат 09:15 13.01.2026", with ", сеансов 3" for a job of several, or
// "Тираж 1000, сеанс 2 из 3, начат 10:05 13.01.2026" for one of them.
QString JournalWindow::chartTitle(int row) const
{
    const RunsModel::Line &line = m_runs->line(row);
    const RunJob &job = m_runs->jobs()[line.job];
    // A job's line has no session index of its own; max turns one below 0 into 0, so the job is
    // titled with the run text and start of its first session.
    const RunRecord &session = m_runs->sessions()[job.sessions[std::max(line.session, 0)]];
    const int sessions = int(job.sessions.size());
    QString title = wording("JournalWindow", "Тираж %1, ").arg(session.runText);
    // line.session counts from 0 and the title from 1: index 1 in a job of three gives "сеанс 2 из
    // 3".
    if (line.isSession())
        title += wording("JournalWindow", "сеанс %1 из %2, ").arg(line.session + 1).arg(sessions);
    title += wording("JournalWindow", "начат ") + momentText(session.startedAt);
    if (!line.isSession() && sessions > 1)
        title += wording("JournalWindow", ", сеансов %1").arg(sessions);
    if (m_shownAllPresses && !session.press.isEmpty())
        title += QStringLiteral(", ") + session.press;
    return title;
}

// sessionStarts tells where the later sessions begin among the joined samples; the first has no
// entry. Sessions of 40, 25 and 30 samples give {40, 65}. After a failed read the samples are
// empty, and the problem takes the place of the text about missing points.
void JournalWindow::showSamples(const SamplesRead &read)
{
    m_readingChart = false;
    m_chart->setContent({m_chartTitle, read.samples,
                         read.problem.isEmpty() ? wording("JournalWindow", "У этого тиража нет точек хода") : read.problem,
                         read.sessionStarts});
}

// Escape closes the history as it closes a dialog; the counting window stays as it is.
void JournalWindow::keyPressEvent(QKeyEvent *event)
{
    // Escape with Shift, Ctrl or another modifier is left to QWidget, as every other key is.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void JournalWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Opened again from the menu: runs counted since are shown.
    if (std::exchange(m_shownBefore, true))
        showRange();
}

// Puts together what the window shows now, for the PDF and the printer alike. The range and
// presses come from the m_shown members and not from the date fields or the press choice, which
// may have been changed since the runs were read.
ShiftReport JournalWindow::report() const
{
    ShiftReport report;
    report.title = wording("JournalWindow", "Сменный отчет: журнал тиражей");
    report.heading = {
        wording("JournalWindow", "Машина: %1").arg(m_shownAllPresses ? wording("JournalWindow", "все машины") : m_settings.press),
        wording("JournalWindow", "Смены с %1 по %2").arg(momentText(m_shownFrom), momentText(m_shownTo)),
        wording("JournalWindow", "Составлен %1").arg(momentText(m_clock())),
    };
    // The table as the window shows it, a job's sessions in grey under it.
    const QList<RunColumn> &columns = m_runs->columns();
    QStringList header;
    for (const RunColumn column : columns) {
        header << columnCaption(column);
        report.runs.rightAligned << isFigure(column);
    }
    // rows and greyRows grow in step, one flag for each row, so the header needs its own false:
    // without it every grey mark would fall one row too high.
    report.runs.rows << header;
    report.runs.greyRows << false;
    for (int row = 0; row < m_runs->rowCount(); ++row) {
        QStringList texts;
        for (const RunColumn column : columns)
            texts << m_runs->text(row, column);
        report.runs.rows << texts;
        report.runs.greyRows << m_runs->line(row).isSession();
    }
    report.runs.flexibleColumn = int(columns.indexOf(RunColumn::Destinations));
    // The same call with the same data as in showTotals, so the report's figures are those in the
    // window.
    const RangeTotals totals = totalsOf(m_runs->sessions(), m_runs->jobs(), m_calendar, m_timelines);
    report.rangeTotals = rangeTotalsText(totals.range);
    report.accountingTotals = accountingTotalsText(totals.range);
    report.shifts.rows = shiftTotalsTable(totals, m_calendar);
    // Two text columns, then figures up to the width of the header row: six columns give false,
    // false and four times true.
    report.shifts.rightAligned = {false, false};
    while (report.shifts.rightAligned.size() < report.shifts.rows.first().size())
        report.shifts.rightAligned << true;
    report.stopReasons.rows = stopReasonsTable(totals);
    report.stopReasons.rightAligned = {false, true, true};
    report.chart = m_chart->content();
    return report;
}

// Writes the sessions and jobs themselves rather than the table's texts. QSaveFile puts the bytes
// into a temporary file and commit() moves it into place, so a failure leaves an earlier file of
// that name as it was. The checks stop at the first step that fails, and errorString() then tells
// of that step.
void JournalWindow::exportCsv(const QString &path) const
{
    QSaveFile file(path);
    const QByteArray bytes = spreadsheetCsv(csvTable(m_runs->sessions(), m_runs->jobs(), m_shownAllPresses));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Exception(wording("JournalWindow", "Журнал не сохранен в %1: %2").arg(path, file.errorString()));
}

void JournalWindow::writeReport(const QString &path) const
{
    writeShiftReportPdf(path, report());
}

void JournalWindow::print(QPrinter &printer) const
{
    printShiftReport(printer, report());
}

// The common path of the CSV and PDF buttons: each hands in the member that does the writing,
// exportCsv or writeReport. An empty path means that no file was chosen, and then nothing is
// written.
void JournalWindow::chooseFile(const QString &caption, const QString &suffix, const QString &filter,
                               void (JournalWindow::*write)(const QString &) const)
{
    const QString name = wording("JournalWindow", "Журнал тиражей %1–%2%3")
                             .arg(dayText(m_fromDate->date()), dayText(m_toDate->date()), suffix);
    const QString path = chooseSaveFile(this, caption, name, filter);
    if (!path.isEmpty())
        (this->*write)(path);
}

void JournalWindow::openPrintDialog()
{
    requirePrinter(wording("JournalWindow", "Отчет не напечатан"));
    QPrinter printer(QPrinter::HighResolution);
    // The layout and the name are set before the dialog gets the printer, so the report's page is
    // what the dialog starts from. Only an accepted dialog prints.
    printer.setPageLayout(shiftReportPageLayout());
    printer.setDocName(wording("JournalWindow", "Сменный отчет"));
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        print(printer);
}

} // namespace dravo
