/*
 * Drives the packing list dialog through its controls, which are found by object name, and
 * compares what they show with a job's quantities. For saving, a click on a button opens a modal
 * file dialog, so a timer that keeps firing meanwhile types the path, accepts, and notes any
 * warning box that follows. The saving tests first move the home folder to a temporary one, so
 * that the folder offered doesn't depend on the user running them.
 */
#include "accounting/PackingFixture.h"
#include "dispatch/PackingListDialog.h"
#include "support/PdfPages.h"
#include "support/ScratchFiles.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace dravo {

namespace {

template <typename T>
T &packingControl(QWidget &dialog, const char *name)
{
    T *found = dialog.findChild<T *>(QString::fromLatin1(name));
    // The exception names the missing control and fails only the running test, where a null
    // pointer would bring down the whole run.
    if (!found)
        throw std::runtime_error(std::string("no control ") + name);
    return *found;
}

QList<QStringList> tableShown(QWidget &dialog)
{
    auto &table = packingControl<QTableWidget>(dialog, "packingTable");
    // Starts with one empty row for the headings, so a comparison covers them as well as the
    // cells.
    QList<QStringList> rows = {{}};
    for (int column = 0; column < table.columnCount(); ++column)
        rows[0] << table.horizontalHeaderItem(column)->text();
    for (int row = 0; row < table.rowCount(); ++row) {
        QStringList texts;
        for (int column = 0; column < table.columnCount(); ++column)
            texts << table.item(row, column)->text();
        rows << texts;
    }
    return rows;
}

// The user's documents in a home of the test's own, so the file dialog opens there.
class DocumentsHome
{
public:
    // The old value is read before the constructor's body replaces it; the destructor puts it
    // back.
    DocumentsHome() : m_oldHome(qgetenv("HOME"))
    {
        qputenv("HOME", m_home.path().toLocal8Bit());
        // A documents folder set in the environment must not take the place of the one under the
        // new home.
        qunsetenv("XDG_DOCUMENTS_DIR");
    }
    ~DocumentsHome() { qputenv("HOME", m_oldHome); }

private:
    QTemporaryDir m_home;
    QByteArray m_oldHome;
};

// Answers the file dialog the button opens with the path given, then notes the text of a
// warning box if one comes, and closes it.
struct DialogAnswers
{
    QString offeredPath;
    QString warning;
};

// The path is what gets typed, whatever name the dialog offers. The answers are filled in while
// the click is still being handled, so they are complete when it returns.
DialogAnswers clickSaving(QPushButton &button, const QString &path)
{
    DialogAnswers answers;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        // Each tick deals with whichever modal window is open at that moment: the file dialog
        // first, the warning on a later tick.
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *files = qobject_cast<QFileDialog *>(modal)) {
            // Noted before the path is typed, which would replace the offered name. Only the part
            // after the last slash is taken and joined to the dialog's folder.
            answers.offeredPath = QDir(files->directory()).filePath(files->selectedFiles().value(0).section(u'/', -1));
            // Typed, as a user would: selectFile() changes folders while the dialog reads them.
            files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path);
            // accept() is protected in QFileDialog but public in QDialog; being virtual, the call
            // still reaches the file dialog's version.
            static_cast<QDialog *>(files)->accept(); // QFileDialog's own, as its Save button
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            answers.warning = box->text();
            box->accept();
        }
    });
    watcher.start(10);
    QTest::mouseClick(&button, Qt::LeftButton);
    return answers;
}

} // namespace

TEST(PackingListDialog, ShowsTheListWithItsTotalsAndTheLabelsToMake)
{
    // Of the 1100 copies counted, the first destination takes its 1030 and the last gets the 70
    // left over. The middle one has no quantity and takes none.
    PackingListDialog dialog(nullptr, packingJob({{"ЦЕНТР", "1030"}, {"СЕВЕР", ""}, {"ЮГ", "200"}}), 1100);
    EXPECT_EQ(dialog.windowTitle(), "Упаковочный лист");
    EXPECT_EQ(tableShown(dialog), (QList<QStringList>{{"Направление", "Количество", "Отсчитано", "Пачек", "Остаток"},
                                                      {"ЦЕНТР", "1030", "1030", "10", "30"},
                                                      {"СЕВЕР", "не указано", "0", "0", "0"},
                                                      {"ЮГ", "200", "70", "2", "0"},
                                                      {"Итого", "1230", "1100", "12", "30"}}));
    EXPECT_TRUE(packingControl<QLabel>(dialog, "packingHeading").text().contains(QStringLiteral("Задание: Вечерний город")));
    // isHidden() instead of isVisible(), because the dialog isn't shown here and its children
    // would not count as visible.
    EXPECT_FALSE(packingControl<QLabel>(dialog, "packingMessage").isHidden());
    // The table's 12 are full bundles; the remainder of 30 needs a label as well, which makes 13.
    EXPECT_EQ(packingControl<QLabel>(dialog, "labelCount").text(), "всего 13");
    QComboBox &layouts = packingControl<QComboBox>(dialog, "labelLayout");
    QStringList offered;
    for (int i = 0; i < layouts.count(); ++i)
        offered << layouts.itemText(i);
    EXPECT_EQ(offered, (QStringList{"A4, 2 × 4", "A4, 3 × 8", "По одной на страницу"}));
    for (const char *button : {"printPackingList", "packingListPdf", "printLabels", "labelsPdf"})
        EXPECT_TRUE(packingControl<QPushButton>(dialog, button).isEnabled()) << button;
}

TEST(PackingListDialog, ABundleSizeThatIsNoNumberIsSaidAndNothingCanBeMade)
{
    PackingListDialog dialog(nullptr, packingJob({{"ЦЕНТР", "1030"}}, "пачка"), 0);
    EXPECT_EQ(packingControl<QLabel>(dialog, "packingMessage").text(),
              "Упаковочный лист не составить: размер пачки «пачка» — не число больше нуля");
    EXPECT_FALSE(packingControl<QLabel>(dialog, "packingMessage").isHidden());
    EXPECT_EQ(packingControl<QTableWidget>(dialog, "packingTable").rowCount(), 0);
    for (const char *button : {"printPackingList", "packingListPdf", "printLabels", "labelsPdf"})
        EXPECT_FALSE(packingControl<QPushButton>(dialog, button).isEnabled()) << button;
}

TEST(PackingListDialog, SavesTheLabelsInTheLayoutChosenOfferingTheDocumentsFolder)
{
    DocumentsHome home;
    QTemporaryDir folder;
    RunRecord job = packingJob({{"ЦЕНТР", "1030"}, {"ЮГ", "2000"}});
    // The colon and the slash can't stay in a file name; the offered name below has an underscore
    // for each.
    job.jobName = QStringLiteral("Вечерний город: №12/2026");
    PackingListDialog dialog(nullptr, job, 0);
    QComboBox &layouts = packingControl<QComboBox>(dialog, "labelLayout");
    // Chosen by its text, so the test doesn't depend on the order of the list.
    layouts.setCurrentIndex(layouts.findText(QStringLiteral("A4, 3 × 8")));
    const QString path = folder.filePath(QStringLiteral("labels.pdf"));

    const DialogAnswers answers = clickSaving(packingControl<QPushButton>(dialog, "labelsPdf"), path);
    EXPECT_EQ(answers.offeredPath, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                       + QStringLiteral("/Этикетки Вечерний город_ №12_2026 13.03.2026.pdf"));
    EXPECT_EQ(answers.warning, "");
    // The 2 × 4 layout would need 4 pages, so 2 also shows that the chosen layout was used.
    EXPECT_EQ(pdfPageCount(readBytes(path)), 2); // 31 labels, 24 a sheet
}

TEST(PackingListDialog, AFileThatCannotBeWrittenIsToldInAWarning)
{
    DocumentsHome home;
    ScratchTmpfs disk(64 * 1024);
    if (!disk.isMounted())
        GTEST_SKIP() << "no tmpfs to make read-only: " << disk.failure().toStdString();
    // Made read-only before the click, so the path can be typed and accepted and only the writing
    // fails.
    ASSERT_TRUE(disk.remountReadOnly());
    PackingListDialog dialog(nullptr, packingJob({{"ЦЕНТР", "1030"}}), 0);
    const QString path = disk.path() + QStringLiteral("/list.pdf");

    const DialogAnswers answers = clickSaving(packingControl<QPushButton>(dialog, "packingListPdf"), path);
    EXPECT_TRUE(answers.warning.startsWith(QStringLiteral("Упаковочный лист не записан: файл %1 не открывается").arg(path)))
        << answers.warning.toStdString();
    // The warning was closed as well, and no window is left waiting.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The failed save leaves no empty or partial file behind.
    EXPECT_EQ(folderEntries(disk.path()), QStringList());
}

} // namespace dravo
