/*
 * Builds a job's packing list and bundle labels once, in the constructor, and offers them as a
 * table, on paper and as PDF files. m_list and m_labels are filled before any widget is made,
 * because the builder methods read them to fill the table, show the label count and enable the
 * buttons. The click handlers depend on those enabled states: they use m_list without a check of
 * their own. Output runs inside warnOnFailure, which turns an Exception into a warning box and
 * leaves the dialog open.
 */
#include "dispatch/PackingListDialog.h"

#include "controls/Colour.h"
#include "dispatch/PackingListPages.h"
#include "journal/RunRecord.h"
#include "reports/DocumentOutput.h"
#include "reports/SaveFileChoice.h"
#include "textconv/ErrorRoute.h"
#include "textconv/Exception.h"
#include "textconv/FigureText.h"
#include "textconv/Wording.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace dravo {

namespace {

QString pdfFilter()
{
    return wording("PackingListDialog", "Документы PDF (*.pdf)");
}

QPushButton *packingButton(QWidget *parent, const QString &objectName, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then start
    // an output.
    button->setAutoDefault(false);
    return button;
}

} // namespace

PackingListDialog::PackingListDialog(QWidget *parent, const RunRecord &lastSession, qint64 countedCopies)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PackingListDialog"));
    setWindowTitle(wording("PackingListDialog", "Упаковочный лист"));
    QStringList said;
    try {
        // The order decides what survives a failure. If packingListOf throws, there is neither
        // list nor labels; if bundleLabelsOf throws because there would be too many labels, m_list
        // is already set, so the list can still be shown and printed while m_labels stays empty.
        m_list = packingListOf(lastSession, countedCopies);
        said << packingListNote(*m_list);
        m_labels = bundleLabelsOf(*m_list);
    } catch (const Exception &e) {
        said << e.message();
    }
    // An empty note would otherwise count as a message and leave a blank label visible in the
    // dialog.
    said.removeAll(QString());

    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(m_list ? packingListHeading(*m_list).join(u'\n') : QString(), this);
    heading->setObjectName(QStringLiteral("packingHeading"));
    heading->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(heading);
    auto *table = new QTableWidget(this);
    table->setObjectName(QStringLiteral("packingTable"));
    buildTable(*table);
    layout->addWidget(table, 1);
    auto *message = new QLabel(said.join(u'\n'), this);
    message->setObjectName(QStringLiteral("packingMessage"));
    message->setWordWrap(true);
    message->setVisible(!said.isEmpty());
    layout->addWidget(message);
    layout->addWidget(buildListButtons());
    layout->addWidget(buildLabelControls());
    auto *close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(close);
    resize(620, 520);
}

void PackingListDialog::buildTable(QTableWidget &table) const
{
    table.setEditTriggers(QAbstractItemView::NoEditTriggers);
    table.setSelectionMode(QAbstractItemView::NoSelection);
    table.verticalHeader()->hide();
    // An empty PackingList still supplies the header row, so the table has its columns even
    // without a list.
    const QList<QStringList> rows = m_list ? packingListRows(*m_list) : packingListRows(PackingList());
    table.setColumnCount(int(rows.first().size()));
    table.setHorizontalHeaderLabels(rows.first());
    // The header row is not counted. Without a list the row count stays 0, so the loop below,
    // which reads m_list, does not run.
    if (m_list)
        table.setRowCount(int(rows.size() - 1));
    for (int row = 0; row < table.rowCount(); ++row) {
        const bool totals = row == table.rowCount() - 1;
        // The totals row has no entry in lines, so it is ruled out before lines[row] is read. With
        // two destinations, rows 0 and 1 are lines and row 2 is the totals.
        const bool flagged = !totals && !m_list->lines[row].quantityProblem.isEmpty();
        for (int column = 0; column < table.columnCount(); ++column) {
            // One further on, because rows[0] is the header.
            auto *item = new QTableWidgetItem(rows[row + 1][column]);
            if (column > 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (totals) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            if (flagged)
                item->setForeground(toQColor(Colour::Maroon));
            table.setItem(row, column, item);
        }
    }
    table.resizeColumnsToContents();
    // After the columns are fitted to their contents, the first one takes up whatever width is
    // left.
    table.horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
}

QWidget *PackingListDialog::buildListButtons()
{
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    QPushButton *print = packingButton(bar, QStringLiteral("printPackingList"), wording("PackingListDialog", "Печать…"));
    connectHandler(print, &QPushButton::clicked, this, [this] { printList(); });
    QPushButton *pdf = packingButton(bar, QStringLiteral("packingListPdf"), wording("PackingListDialog", "В PDF…"));
    connectHandler(pdf, &QPushButton::clicked, this, [this] { saveListPdf(); });
    for (QPushButton *button : {print, pdf}) {
        button->setEnabled(m_list.has_value());
        row->addWidget(button);
    }
    row->addStretch(1);
    return bar;
}

QWidget *PackingListDialog::buildLabelControls()
{
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(wording("PackingListDialog", "Этикетки:"), bar));
    m_layout = new QComboBox(bar);
    m_layout->setObjectName(QStringLiteral("labelLayout"));
    // The enum value travels as the item's data, so chosenLayout depends neither on the caption
    // nor on the item's position.
    for (const LabelLayout layout : allLabelLayouts)
        m_layout->addItem(labelLayoutName(layout), int(layout));
    row->addWidget(m_layout);
    auto *count = new QLabel(wording("PackingListDialog", "всего %1").arg(m_labels.size()), bar);
    count->setObjectName(QStringLiteral("labelCount"));
    row->addWidget(count);
    row->addStretch(1);
    QPushButton *print = packingButton(bar, QStringLiteral("printLabels"), wording("PackingListDialog", "Печать этикеток…"));
    connectHandler(print, &QPushButton::clicked, this, [this] { printLabelsOnPaper(); });
    QPushButton *pdf = packingButton(bar, QStringLiteral("labelsPdf"), wording("PackingListDialog", "Этикетки в PDF…"));
    connectHandler(pdf, &QPushButton::clicked, this, [this] { saveLabelsPdf(); });
    for (QPushButton *button : {print, pdf}) {
        // Labels can be missing while the list is there, so these buttons follow m_labels. Having
        // labels also means that m_list is set, which fileName needs.
        button->setEnabled(!m_labels.isEmpty());
        row->addWidget(button);
    }
    return bar;
}

LabelLayout PackingListDialog::chosenLayout() const
{
    // Needs buildLabelControls to have run. QComboBox makes its first item current when it is
    // added, so there is a choice from the start.
    return LabelLayout(m_layout->currentData().toInt());
}

// Must not be called without a list. Joins the kind of document, the job name and the day with
// spaces, leaving the day out when the date is invalid; the extension is added after fileNameSafe
// has done its work.
QString PackingListDialog::fileName(const QString &what) const
{
    QStringList parts = {what, m_list->jobName};
    if (m_list->date.isValid())
        parts << dayText(m_list->date);
    return fileNameSafe(parts.join(u' ')) + QStringLiteral(".pdf");
}

void PackingListDialog::saveListPdf()
{
    const QString path = chooseSaveFile(this, wording("PackingListDialog", "Сохранить упаковочный лист"),
                                        fileName(wording("PackingListDialog", "Упаковочный лист")), pdfFilter());
    // With an empty path nothing is written and no warning appears.
    if (!path.isEmpty())
        warnOnFailure([&] { writePackingListPdf(path, *m_list); });
}

void PackingListDialog::printList()
{
    QPrinter printer(QPrinter::HighResolution);
    // Set before the print dialog opens, so it starts from this page; what the operator changes
    // there stays in the printer object that printPackingList receives.
    printer.setPageLayout(packingListPageLayout());
    printer.setDocName(wording("PackingListDialog", "Упаковочный лист"));
    if (!printerFound(wording("PackingListDialog", "Упаковочный лист не напечатан")))
        return;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        warnOnFailure([&] { printPackingList(printer, *m_list); });
}

void PackingListDialog::saveLabelsPdf()
{
    const QString path = chooseSaveFile(this, wording("PackingListDialog", "Сохранить этикетки пачек"),
                                        fileName(wording("PackingListDialog", "Этикетки")), pdfFilter());
    if (!path.isEmpty())
        warnOnFailure([&] { writeLabelsPdf(path, m_labels, chosenLayout()); });
}

void PackingListDialog::printLabelsOnPaper()
{
    // Read once, so that the page set up here and the cells painted later belong to the same
    // layout.
    const LabelLayout layout = chosenLayout();
    QPrinter printer(QPrinter::HighResolution);
    // A label printer's own label size stays as its driver has it.
    if (layout != LabelLayout::OnePerPage)
        printer.setPageLayout(labelPageLayout(layout));
    printer.setDocName(wording("PackingListDialog", "Этикетки пачек"));
    if (!printerFound(wording("PackingListDialog", "Этикетки не напечатаны")))
        return;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        warnOnFailure([&] { printLabels(printer, m_labels, layout); });
}

bool PackingListDialog::printerFound(const QString &notPrinted)
{
    bool found = false;
    // The flag is reached only when requirePrinter does not throw. Otherwise warnOnFailure has
    // shown the message and swallowed the Exception, so a caller that gets false just returns.
    warnOnFailure([&] {
        requirePrinter(notPrinted);
        found = true;
    });
    return found;
}

// Runs the output before returning, so the callers' lambdas may capture locals by reference. Only
// Exception is caught; anything else passes through to the caller.
void PackingListDialog::warnOnFailure(const std::function<void()> &output)
{
    try {
        output();
    } catch (const Exception &e) {
        QMessageBox::warning(this, windowTitle(), e.message());
    }
}

} // namespace dravo
