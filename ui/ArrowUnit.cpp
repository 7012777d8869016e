/*
 * Runs the dialog that edits the destination names kept in a text file. The constructor builds the
 * controls and then fills the list from the file. After that, an add or a delete changes the list
 * box first, writes the whole list back and then has the main window's selectors reloaded. A flag
 * remembers that the first read failed, and both edits retry it before they write.
 */
#include "ui/ArrowUnit.h"

#include "controls/Colors.h"
#include "controls/ErrorReport.h"
#include "controls/Fonts.h"
#include "controls/TBitBtn.h"
#include "controls/TEdit.h"
#include "controls/TListBox.h"
#include "destinations/DestinationsList.h"
#include "storage/DataFolder.h"
#include "storage/TextFile.h"
#include "ui/MainUnit.h"
#include "ui/Pictures.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <algorithm>

namespace {

TBitBtn *dialogButton(QWidget *parent, const QString &name, const QString &caption, int top)
{
    auto *button = new TBitBtn(parent, name, caption);
    button->setGeometry(168, top, 89, 25);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

TForm3::TForm3(TForm1 &mainWindow) : QDialog(&mainWindow), m_main(mainWindow)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Список направлений"));
    setWindowIcon(programIcon());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(269, 257);
    move(315, 143);
    setFont(windowFont(11));
    setWindowColours(*this, TColor::clMenuBar, TColor::clNavy);

    ListBox1 = new TListBox(this, QStringLiteral("ListBox1"));
    ListBox1->setGeometry(8, 40, 150, 199);
    ListBox1->setFocusPolicy(Qt::ClickFocus);
    QPalette listColours = ListBox1->palette();
    listColours.setColor(QPalette::Base, toQColor(TColor::clInfoBk));
    ListBox1->setPalette(listColours);

    Edit1 = new TEdit(this, QStringLiteral("Edit1"));
    Edit1->setGeometry(8, 8, 153, 21);
    Edit1->SetUpperCase(true);
    Edit1->SetMaxLength(30);

    BitBtn1 = dialogButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Добавить"), 8);
    // As the default button it answers Enter in the edit field, and BitBtn1Click returns the focus
    // there, so names can be typed one after another.
    BitBtn1->setDefault(true);
    BitBtn2 = dialogButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Удалить"), 40);
    BitBtn3 = dialogButton(this, QStringLiteral("BitBtn3"), QStringLiteral("Закрыть"), 72);
    QWidget::setTabOrder(Edit1, BitBtn1);
    QWidget::setTabOrder(BitBtn1, BitBtn2);
    QWidget::setTabOrder(BitBtn2, BitBtn3);

    BitBtn1->OnClick = [this] { BitBtn1Click(); };
    BitBtn2->OnClick = [this] { BitBtn2Click(); };
    BitBtn3->OnClick = [this] { close(); };

    runHandler([this] { FormCreate(); });
}

QString TForm3::filePath() const
{
    return destinationsPath(m_main.dataFolder());
}

void TForm3::FormCreate()
{
    if (QFileInfo::exists(filePath())) {
        // Raised before the read and lowered after it: if the read throws, the lowering is skipped
        // and the flag stays set.
        m_storedNamesUnread = true;
        ListBox1->SetItems(readLines(filePath()));
        m_storedNamesUnread = false;
    } else {
        writeLines(filePath(), {});
    }
}

void TForm3::recoverStoredNames()
{
    // If the second read throws as well, the exception also leaves the calling click handler
    // before its writeLines, so the file keeps its names and the flag stays set.
    if (!m_storedNamesUnread)
        return;
    // Once the file is gone there are no stored names left to protect.
    if (QFileInfo::exists(filePath()))
        ListBox1->SetItems(readLines(filePath()));
    m_storedNamesUnread = false;
}

void TForm3::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Edit1->setFocus();
}

void TForm3::keyPressEvent(QKeyEvent *event)
{
    // No button answers Escape: the dialog closes only by its close button or title bar.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm3::BitBtn1Click()
{
    if (Edit1->Text().isEmpty())
        return;
    recoverStoredNames();
    ListBox1->addItem(Edit1->Text());
    Edit1->SetText(QString());
    writeLines(filePath(), ListBox1->Items());
    reloadSelectorsIfFileExists(m_main);
    Edit1->setFocus();
}

void TForm3::BitBtn2Click()
{
    recoverStoredNames();
    // Taken after the recovery, which may have replaced the rows.
    QList<int> selected = ListBox1->SelectedIndexes();
    // Highest row first, because takeItem moves the later rows up: with rows 1 and 3 selected,
    // removing 1 first would turn 3 into 2. takeItem also hands the item over to the caller, hence
    // the delete.
    std::sort(selected.rbegin(), selected.rend());
    for (int row : selected)
        delete ListBox1->takeItem(row);
    writeLines(filePath(), ListBox1->Items());
    ListBox1->setFocus();
    if (ListBox1->count() > 0) {
        // currentRow() is -1 when no row is current, which becomes 0 here; a caret past the end
        // moves to the last row. The count must be above zero, or the upper bound would be below
        // the lower one.
        const int caret = std::clamp(ListBox1->currentRow(), 0, ListBox1->count() - 1);
        ListBox1->clearSelection();
        ListBox1->setCurrentRow(caret, QItemSelectionModel::ClearAndSelect);
    } else {
        Edit1->setFocus();
    }
    reloadSelectorsIfFileExists(m_main);
}
