#pragma once

#include "accounting/PackingList.h"
#include "dispatch/BundleLabels.h"

#include <QDialog>

#include <functional>
#include <optional>

class QComboBox;
class QTableWidget;

namespace dravo {

struct RunRecord;

// A job's packing list and its bundles' labels, made from the job's last session and the
// copies the job counted: the list
// shown, printed or saved as PDF, the labels printed or saved in the layout chosen.
class PackingListDialog : public QDialog
{
    Q_OBJECT
public:
    PackingListDialog(QWidget *parent, const RunRecord &lastSession, qint64 countedCopies);

private:
    void buildTable(QTableWidget &table) const;
    QWidget *buildListButtons();
    QWidget *buildLabelControls();
    LabelLayout chosenLayout() const;
    QString fileName(const QString &what) const;
    void saveListPdf();
    void printList();
    void saveLabelsPdf();
    void printLabelsOnPaper();
    // Says so in a warning box when no printer is installed.
    bool printerFound(const QString &notPrinted);
    // Runs the output; its failure is told in a warning box.
    void warnOnFailure(const std::function<void()> &output);

    std::optional<PackingList> m_list; // none when the job's bundle size is no number
    QList<BundleLabel> m_labels;
    QComboBox *m_layout = nullptr;
};

} // namespace dravo
