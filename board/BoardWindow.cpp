/*
 * Shows the presses of the shared journal as table rows and keeps their ages moving between reads.
 * A BoardWatch handed to a worker thread signals each read to showPresses, which stores the rows,
 * restarts the elapsed clock and rebuilds the table. A one-second timer calls refreshAges, which
 * rewrites only the state and age cells from those stored rows and that clock. A failed read
 * reaches the status label alone and leaves the table standing.
 */
#include "board/BoardWindow.h"

#include "accounting/CountedFigures.h"
#include "accounting/RunJobs.h"
#include "controls/Colour.h"
#include "journal/BoardWatch.h"
#include "textconv/FigureText.h"
#include "textconv/Wording.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace dravo {

namespace {

// The order is shared by position with headers() and with the texts array in showPresses, so a new
// column has to be added in all three. The alignment test there also relies on Run to Remaining,
// and Good to the end, being runs of figures.
enum Column { Press, Job, Run, Count, Remaining, Speed, TimeLeft, Destination, State, Written, Good, Waste, Stopped, ColumnCount };

QStringList headers()
{
    return {wording("BoardWindow", "Машина"),    wording("BoardWindow", "Задание"),     wording("BoardWindow", "Тираж"),
            wording("BoardWindow", "Отсчитано"), wording("BoardWindow", "Осталось"),    wording("BoardWindow", "Скорость"),
            wording("BoardWindow", "До конца"),  wording("BoardWindow", "Направление"), wording("BoardWindow", "Состояние"),
            wording("BoardWindow", "Обновлено"), wording("BoardWindow", "Годные"),      wording("BoardWindow", "Отходы"),
            wording("BoardWindow", "Простои")};
}

QString jobText(const RunRecord &session)
{
    if (session.orderNumber.isEmpty())
        return session.jobName;
    // Both values go in with one arg call, so a job name that itself contains "%2" is not
    // substituted again.
    return session.jobName.isEmpty() ? wording("BoardWindow", "заказ %1").arg(session.orderNumber)
                                     : wording("BoardWindow", "%1, заказ %2").arg(session.jobName, session.orderNumber);
}

// The first destination not yet done, with its quantity.
QString destinationText(const RunRecord &session)
{
    for (const DestinationRowRecord &row : session.rows) {
        if (!row.name.isEmpty() && !row.done)
            return QStringLiteral("%1: %2").arg(row.name, row.quantity);
    }
    // Reached when every named row is done or there are none; the cell is then blank. Rows without
    // a name are skipped even if not done.
    return {};
}

// What a line's state says, and whether it needs the manager's eye.
struct LineState
{
    QString text;
    // Turns the state cell red in refreshAges; the calm states leave it out and get false.
    bool trouble = false;
};

// Only an open session depends on the age; an ended one reads the same however old it is.
LineState lineState(const RunRecord &session, qint64 secondsSinceWritten)
{
    switch (session.end) {
    case SessionEnd::Open:
        // Tested before the silence, because a silence reported by a press that no longer writes
        // is itself out of date. With silentSeconds 20, an age of 29 gives the silence text and an
        // age of 30 gives "не отвечает".
        if (secondsSinceWritten >= BoardWindow::Unheard.count())
            return {wording("BoardWindow", "не отвечает %1").arg(elapsedText(std::chrono::seconds(secondsSinceWritten))),
                    true};
        if (session.silentSeconds > 0)
            return {silenceText(std::chrono::seconds(session.silentSeconds)), true};
        return {wording("BoardWindow", "счет")};
    case SessionEnd::Operator:
        return {wording("BoardWindow", "готов")};
    case SessionEnd::DeviceLost:
        return {wording("BoardWindow", "потеря связи"), true};
    case SessionEnd::ProgramClosed:
        return {wording("BoardWindow", "программа закрыта")};
    case SessionEnd::Interrupted:
        return {wording("BoardWindow", "прервано")};
    case SessionEnd::Unheard:
        return {sessionEndText(session.end), true};
    }
    return {};
}

// What the press's job has counted so far, over the sessions it was counted in: the count
// itself is the job's, so every figure beside it is too.
CountedFigures jobFigures(const SharedJournal::PressNow &press)
{
    QList<RunRecord> sessions = press.earlierSessions;
    // The current session goes in last, as the figures are taken from the last job jobsOf returns.
    // It also keeps the list from ever being empty.
    sessions << press.session;
    return jobsOf(sessions).constLast().counted;
}

// The server's reason ends a message in parentheses, in the driver's words (often English):
// the board says the message's own part, the whole goes to its tooltip.
QString withoutServerReason(const QString &message)
{
    if (!message.endsWith(u')'))
        return message;
    // Scans back from the closing parenthesis to its partner, counting nested pairs: "Нет связи
    // (timeout (10 s))" reaches depth 2, returns to 0 at the outer opening and leaves "Нет связи".
    // The message stays whole if no space stands before that opening. The scan ends at index 1
    // because it reads the character before.
    int depth = 0;
    for (qsizetype at = message.size() - 1; at > 0; --at) {
        if (message[at] == u')')
            ++depth;
        else if (message[at] == u'(' && --depth == 0)
            return message[at - 1] == u' ' ? message.left(at - 1) : message;
    }
    return message;
}

} // namespace

BoardWindow::BoardWindow(std::optional<ServerSettings> server, QWidget *parent)
    : QWidget(parent, Qt::Window), m_table(new QTableWidget(0, ColumnCount, this)), m_status(new QLabel(this))
{
    setObjectName(QStringLiteral("BoardWindow"));
    setWindowTitle(wording("BoardWindow", "Сейчас — все машины"));
    resize(1100, 360);
    m_table->setObjectName(QStringLiteral("boardTable"));
    m_table->setHorizontalHeaderLabels(headers());
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_status->setObjectName(QStringLiteral("boardStatus"));
    // A long error wraps inside the board's width instead of widening it.
    m_status->setWordWrap(true);
    // Even a wrapped label asks for the width of its longest unbroken word; Ignored drops that
    // demand too.
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addWidget(m_status);

    m_tick.setInterval(std::chrono::seconds(1));
    connect(&m_tick, &QTimer::timeout, this, &BoardWindow::refreshAges);
    // Started before the server check, so rows handed to a board without a server age as well.
    m_tick.start();
    if (!server)
        return;
    m_status->setText(wording("BoardWindow", "Чтение общего журнала…"));
    m_thread = std::make_unique<WorkerThread>(QStringLiteral("board"));
    // Has no parent, since a QObject with a parent cannot be moved to another thread. Its signals
    // are connected before it starts, so the first result is not missed.
    auto *watch = new BoardWatch(*server);
    connect(watch, &BoardWatch::read, this, &BoardWindow::showPresses);
    connect(watch, &BoardWatch::problem, this, &BoardWindow::showProblem);
    m_thread->start(watch);
    // Called through the meta-object system so that start runs in the thread the watch lives in,
    // not in the window's.
    QMetaObject::invokeMethod(watch, &BoardWatch::start);
}

// Closing never waits for a server that hangs.
BoardWindow::~BoardWindow()
{
    // There is no thread when the board was built without a server.
    if (m_thread)
        m_thread->stop(std::chrono::milliseconds(200));
}

void BoardWindow::showPresses(const QList<SharedJournal::PressNow> &presses)
{
    // The rows and the clock are set together: each stored age is true at the moment of the read,
    // and refreshAges adds the time since.
    m_presses = presses;
    m_sinceRead.start();
    // A successful read takes away the last problem, its tooltip included.
    m_status->setText(QString());
    m_status->setToolTip(QString());
    m_table->setRowCount(int(presses.size()));
    for (int line = 0; line < int(presses.size()); ++line) {
        const RunRecord &session = presses[line].session;
        const CountedFigures job = jobFigures(presses[line]);
        // A session that has ended has no current speed, so its speed and time left are worked out
        // from zero.
        const double perHour = session.end == SessionEnd::Open ? double(session.speedPerHour) : 0.0;
        const QString texts[ColumnCount] = {session.press,
                                            jobText(session),
                                            session.runText,
                                            session.countAtEnd,
                                            session.remaining,
                                             copiesPerHourText(perHour),
                                             timeLeftText(perHour, session.numbers.remaining.value_or(0)),
                                            destinationText(session),
                                            QString(),
                                            QString(),
                                            QString::number(job.goodCopies()),
                                            QString::number(job.wasteCopies),
                                            secondsText(job.stoppedSeconds)};
        for (int column = 0; column < ColumnCount; ++column) {
            auto *item = new QTableWidgetItem(texts[column]);
            if ((column >= Run && column <= Remaining) || column >= Good)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table owns its items and deletes the one replaced here.
            m_table->setItem(line, column, item);
        }
    }
    // Fills the State and Written cells left empty above, and so must come before the columns are
    // fitted to their contents.
    refreshAges();
    m_table->resizeColumnsToContents();
}

void BoardWindow::showProblem(const QString &message)
{
    // The rows and their clock are not touched, so while reads fail the ages keep growing and open
    // lines turn to "не отвечает" by themselves.
    m_status->setText(withoutServerReason(message));
    m_status->setToolTip(message);
}

void BoardWindow::refreshAges()
{
    const qint64 sinceRead = m_sinceRead.isValid() ? m_sinceRead.elapsed() / 1000 : 0;
    for (int line = 0; line < int(m_presses.size()) && line < m_table->rowCount(); ++line) {
        const qint64 age = m_presses[line].secondsSinceWritten + sinceRead;
        const LineState shown = lineState(m_presses[line].session, age);
        // showPresses has put an item in each cell before any row is visited here, so item() finds
        // one.
        QTableWidgetItem *state = m_table->item(line, State);
        state->setText(shown.text);
        // An empty brush clears the item's own colour, so a line that recovers goes back to the
        // table's normal text colour.
        state->setForeground(shown.trouble ? QBrush(toQColor(Colour::Red)) : QBrush());
        m_table->item(line, Written)->setText(agoText(age));
    }
}

QString BoardWindow::stateText(const RunRecord &session, qint64 secondsSinceWritten)
{
    // Shares lineState with the table, so the text given here cannot differ from the one shown.
    return lineState(session, secondsSinceWritten).text;
}

void BoardWindow::keyPressEvent(QKeyEvent *event)
{
    // Opened from the history, Esc closes it as it closes the history; the board alone on
    // the manager's computer is not closed by a stray key.
    if (event->key() == Qt::Key_Escape && parentWidget()) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace dravo
