#pragma once

#include "journal/JournalSettings.h"
#include "storage/Clock.h"
#include "ui/HistoryReads.h"
#include "ui/LocalHistory.h"
#include "ui/ShiftCalendar.h"
#include "ui/ShiftReport.h"

#include <QDateTime>
#include <QWidget>

#include <memory>

class QComboBox;
class QDateEdit;
class QLabel;
class QPrinter;
class QTableView;
class QTableWidget;
class RunChartView;
class RunsModel;
class SharedHistory;

// The history of the runs: the journal's records started in a range of working days, the
// range's totals and each shift's, the chart of the chosen run, and the range as a CSV
// file, a PDF shift report or on paper. It reads the press's own journal file, or the
// shared journal of all presses when journal.ini names one, and never writes to either.
class JournalWindow : public QWidget
{
    Q_OBJECT
public:
    JournalWindow(QWidget *parent, QString journalFile, JournalSettings settings, Clock clock);
    ~JournalWindow() override;

    // Reads the range the dates show anew.
    void showRange();

    // The runs shown, in the table's columns. Each throws Exception with a message for the
    // operator; a file already there stays as it was unless the new one is written whole.
    void exportCsv(const QString &path) const;
    void writeReport(const QString &path) const;
    void print(QPrinter &printer) const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildRangeBar();
    QWidget *buildTables();
    void chooseFile(const QString &caption, const QString &suffix, const QString &filter,
                    void (JournalWindow::*write)(const QString &) const);
    void openPrintDialog();

    bool showsAllPresses() const;
    void showRuns(const RunsRead &read, bool withPress);
    void showMessage(const QString &text, bool problem);
    void showChartOf(int row);
    void showSamples(const QString &title, const SamplesRead &read);
    ShiftReport report() const;

    JournalSettings m_settings;
    Clock m_clock;
    ShiftCalendar m_calendar;
    LocalHistory m_local;
    std::unique_ptr<SharedHistory> m_shared;
    int m_request = 0;
    int m_chartRequest = 0;
    QDateTime m_shownFrom;
    QDateTime m_shownTo;
    bool m_shownBefore = false;

    QComboBox *m_presses = nullptr;
    QDateEdit *m_fromDate;
    QDateEdit *m_toDate;
    QLabel *m_rangeText;
    QLabel *m_message;
    RunsModel *m_runs;
    QTableView *m_table;
    QLabel *m_totals;
    QTableWidget *m_shiftTotals;
    RunChartView *m_chart;
};
