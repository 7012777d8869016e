/*
 * Lists a run's stops in a table under a caption with their number and total length, and lets the
 * user choose a reason where one may be given. showStops rebuilds all rows from the lines it
 * receives and asks reasonCell for a drop-down where the line allows it. A choice goes out as the
 * reasonGiven signal; the panel does not store it in its own data.
 */
#include "ui/StopsPanel.h"

#include "controls/Fonts.h"
#include "ui/CountedFigures.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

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
    m_table->setHorizontalHeaderLabels({QStringLiteral("Начало"), QStringLiteral("Конец"),
                                        QStringLiteral("Длительность"), QStringLiteral("Причина")});
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_table, 1);
    // Gives the caption its text for no stops before any are loaded.
    showStops({});
}

void StopsPanel::showStops(const QList<Line> &lines)
{
    qint64 seconds = 0;
    for (const Line &line : lines)
        seconds += line.stop.seconds();
    m_caption->setText(lines.isEmpty() ? QStringLiteral("Простоев нет")
                                       : QStringLiteral("Простои: %1, всего %2").arg(lines.size()).arg(secondsText(seconds)));
    // Removes the cells but not the column captions, which are set only once, in the constructor.
    m_table->clearContents();
    m_table->setRowCount(int(lines.size()));
    const QString format = QStringLiteral("dd.MM HH:mm:ss");
    for (int row = 0; row < lines.size(); ++row) {
        const PressStop &stop = lines[row].stop;
        m_table->setItem(row, 0, new QTableWidgetItem(stop.startedAt.toString(format)));
        m_table->setItem(row, 1, new QTableWidgetItem(stop.endedAt.toString(format)));
        auto *length = new QTableWidgetItem(secondsText(stop.seconds()));
        length->setTextAlignment(Qt::AlignVCenter | Qt::AlignRight);
        m_table->setItem(row, 2, length);
        // The last column holds either a drop-down or plain text, so a reason that may not be
        // changed can still be read.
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
    // The empty first entry stands for no reason, and lets a given one be taken back.
    choice->addItem(QString());
    choice->addItems(m_reasons);
    // A reason the works has since taken off its list stays as it was given.
    if (!line.stop.reason.isEmpty() && !m_reasons.contains(line.stop.reason))
        choice->addItem(line.stop.reason);
    // Selects among the entries, so the stop's reason has to be added above first; otherwise the
    // empty entry would stay chosen.
    choice->setCurrentText(line.stop.reason);
    // activated comes from the user's choice, not from setCurrentText, so filling the table
    // reports nothing. The run and the start time are captured by value, because the line may be
    // gone by then; together they tell the receiver which stop is meant.
    connect(choice, &QComboBox::activated, this, [this, choice, runId = line.runId, started = line.stop.startedAt] {
        emit reasonGiven(runId, started, choice->currentText());
    });
    return choice;
}
