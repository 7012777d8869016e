/*
 * Shows a list of stops in a table under a caption with their number and total length. showStops
 * refills the whole table on each call, and reasonCell makes the drop-down list for a stop whose
 * reason may be given. A choice there is not stored here: it leaves as the reasonGiven signal,
 * with the run and the stop's start to identify the stop.
 */
#include "history/StopsPanel.h"

#include "accounting/CountedFigures.h"
#include "controls/Fonts.h"
#include "textconv/FigureText.h"
#include "textconv/Wording.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QAbstractItemView>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace dravo {

StopsPanel::StopsPanel(QWidget *parent, QStringList reasons) : QWidget(parent), m_reasons(std::move(reasons))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("stopsCaption"));
    m_caption->setFont(windowFont(12, true));
    layout->addWidget(m_caption);
    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("stopsTable"));
    m_table->setColumnCount(4);
    m_table->setHorizontalHeaderLabels({wording("StopsPanel", "Начало"), wording("StopsPanel", "Конец"),
                                        wording("StopsPanel", "Длительность"), wording("StopsPanel", "Причина")});
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    // Room for the times and a reason beside them, and for a few stops under the caption.
    const QFontMetrics metrics = m_table->fontMetrics();
    // Each of the four columns gets three characters of padding; the reason column is reckoned at
    // 16 characters of text.
    const int padding = 3 * metrics.averageCharWidth();
    m_table->setMinimumWidth(2 * metrics.horizontalAdvance(QStringLiteral("00.00 00:00:00"))
                             + metrics.horizontalAdvance(wording("StopsPanel", "Длительность")) + 16 * metrics.averageCharWidth()
                             + 4 * padding + m_table->verticalScrollBar()->sizeHint().width() + 2 * m_table->frameWidth());
    // The header and three rows: with text 16 pixels high, a row is taken as 24 and the three as
    // 72.
    m_table->setMinimumHeight(m_table->horizontalHeader()->sizeHint().height() + 3 * (metrics.height() + 8));
    layout->addWidget(m_table, 1);
    // Comes last because it fills both the caption and the table; until stops are given, the
    // caption says there are none.
    showStops({});
}

void StopsPanel::showStops(const QList<Line> &lines)
{
    qint64 seconds = 0;
    for (const Line &line : lines)
        seconds += line.stop.seconds();
    // The total is summed in seconds before it is put into words: stops of 60 and 90 seconds give
    // a count of 2 and the text for 150.
    m_caption->setText(lines.isEmpty() ? wording("StopsPanel", "Простоев нет")
                                       : wording("StopsPanel", "Простои: %1, всего %2").arg(lines.size()).arg(secondsText(seconds)));
    m_table->clearContents();
    m_table->setRowCount(int(lines.size()));
    for (int row = 0; row < lines.size(); ++row) {
        const PressStop &stop = lines[row].stop;
        m_table->setItem(row, 0, new QTableWidgetItem(dayAndSecondText(stop.startedAt)));
        m_table->setItem(row, 1, new QTableWidgetItem(dayAndSecondText(stop.endedAt)));
        auto *length = new QTableWidgetItem(secondsText(stop.seconds()));
        length->setTextAlignment(Qt::AlignVCenter | Qt::AlignRight);
        m_table->setItem(row, 2, length);
        // The flag is looked at for each line, so one table can mix drop-down lists with reasons
        // in plain text.
        if (lines[row].reasonMayBeGiven)
            m_table->setCellWidget(row, 3, reasonCell(lines[row]));
        else
            m_table->setItem(row, 3, new QTableWidgetItem(stop.reason));
    }
    m_table->resizeColumnsToContents();
}

QWidget *StopsPanel::reasonCell(const Line &line)
{
    auto *choice = new QComboBox(m_table);
    choice->setObjectName(QStringLiteral("stopReason"));
    // The blank first entry stands for no reason: it is what a stop without one shows, and
    // choosing it sends an empty reason.
    choice->addItem(QString());
    choice->addItems(m_reasons);
    // A reason the works has since taken off its list stays as it was given.
    if (!line.stop.reason.isEmpty() && !m_reasons.contains(line.stop.reason))
        choice->addItem(line.stop.reason);
    // Set after the entries are in, because a list that cannot be edited takes a text only if it
    // matches one of them.
    choice->setCurrentText(line.stop.reason);
    // The list drops down as wide as its longest reason, never cut short to the cell's width.
    int widest = 0;
    for (int item = 0; item < choice->count(); ++item)
        widest = std::max(widest, choice->view()->fontMetrics().horizontalAdvance(choice->itemText(item)));
    choice->view()->setMinimumWidth(widest + 4 * choice->view()->fontMetrics().averageCharWidth()
                                    + choice->view()->verticalScrollBar()->sizeHint().width());
    // Keeps room for twelve characters in the cell even when the reasons are shorter.
    choice->setMinimumContentsLength(12);
    // The signal activated comes from the user's choice and not from setCurrentText, so filling
    // the table reports no reasons. The run and the start are captured as copies, since the line
    // belongs to the caller's list and may be gone by then.
    connect(choice, &QComboBox::activated, this, [this, choice, runId = line.runId, started = line.stop.startedAt] {
        emit reasonGiven(runId, started, choice->currentText());
    });
    return choice;
}

} // namespace dravo
