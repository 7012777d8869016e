#pragma once

#include "accounting/HistoryReads.h"
#include "accounting/ShiftCalendar.h"
#include "journal/JournalSettings.h"
#include "reports/ShiftReport.h"
#include "storage/Clock.h"

#include <QDateTime>
#include <QWidget>

#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QPrinter;
class QTableView;
class QTableWidget;

namespace dravo {

class HistoryReader;
class BoardWindow;
class RunChartView;
class RunsModel;
class StopsPanel;

// The history of the runs: the jobs counted in a range of working days with their
// sessions, the range's totals and each shift's, the chart of the chosen job or session,
// and the range as a CSV file, a PDF shift report or on paper. It reads the press's own
// journal file, or the shared journal of all presses when journal.ini names one, each on
// a thread of its own. It writes to neither itself: the reasons given to this press's
// stops go to the press's journal through `giveStopReason`.
class JournalWindow : public QWidget
{
    Q_OBJECT
public:
    using GiveStopReason = std::function<void(const QString &runId, const QDateTime &stopStarted, const QString &reason)>;

    // Without `giveStopReason` the stops are shown, their reasons not given.
    JournalWindow(QWidget *parent, QString journalFile, JournalSettings settings, Clock clock,
                  GiveStopReason giveStopReason = {});
    // A read under way is not waited for: it ends on its own and its answer is dropped.
    ~JournalWindow() override;

    // Reads the range the dates show anew; the table shows what it showed until the
    // answer comes.
    void showRange();
    // Whether a read of the runs or of the chosen line's chart is under way.
    bool isReading() const { return m_readingRuns || m_readingChart; }

    // The range shown: the CSV file a row per session, the report and the paper the table
    // as the window shows it. Each throws Exception with a message for the operator; a file
    // already there stays as it was unless the new one is written whole.
    void exportCsv(const QString &path) const;
    void writeReport(const QString &path) const;
    void print(QPrinter &printer) const;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *buildRangeBar();
    void showBoard();
    QWidget *buildTables();
    void chooseFile(const QString &caption, const QString &suffix, const QString &filter,
                    void (JournalWindow::*write)(const QString &) const);
    void openPrintDialog();

    void listenTo(HistoryReader *reader, bool allPresses);
    bool choosesAllPresses() const;
    void showRead(HistoryReader *reader, const RunsRead &read, bool allPresses);
    void showRuns(const RunsRead &read, bool withPress);
    void showTotals();
    void showStopsOf(int row);
    void showPackingList();
    void giveReason(const QString &runId, const QDateTime &stopStarted, const QString &reason);
    void showMessage(const QString &text, bool problem);
    void showChartOf(int row);
    QString chartTitle(int row) const;
    void showSamples(const SamplesRead &read);
    ShiftReport report() const;

    JournalSettings m_settings;
    Clock m_clock;
    GiveStopReason m_giveStopReason;
    ShiftCalendar m_calendar;
    HistoryReader *m_local;
    HistoryReader *m_shared = nullptr;
    // What the table shows: read from which journal, for which range.
    HistoryReader *m_shownReader = nullptr;
    bool m_shownAllPresses = false;
    QDateTime m_shownFrom;
    QDateTime m_shownTo;
    QDateTime m_askedFrom;
    QDateTime m_askedTo;
    bool m_readingRuns = false;
    bool m_readingChart = false;
    QString m_chartTitle;
    bool m_shownBefore = false;
    SessionTimelines m_timelines; // of the sessions shown that ran over a shift boundary

    QComboBox *m_presses = nullptr;
    BoardWindow *m_board = nullptr;
    QDateEdit *m_fromDate;
    QDateEdit *m_toDate;
    QLabel *m_rangeText;
    QLabel *m_message;
    RunsModel *m_runs;
    QTableView *m_table;
    QLabel *m_totals;
    QLabel *m_accountingTotals;
    QTableWidget *m_shiftTotals;
    RunChartView *m_chart;
    StopsPanel *m_stops;
};

} // namespace dravo
