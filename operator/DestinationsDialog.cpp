/*
 * Lets the operator add and delete names in a list that is saved whole after each change. Both
 * actions follow one path: bring in the stored names if recoverUnreadNames finds some, change the
 * list on screen, save all it holds, then have the selectors reload. Saving has to come before the
 * reload, because the selectors read the file and not this list.
 */
#include "operator/DestinationsDialog.h"

#include "controls/Buttons.h"
#include "controls/Colour.h"
#include "controls/Fonts.h"
#include "controls/NamesList.h"
#include "controls/Pictures.h"
#include "controls/TextField.h"
#include "operator/DestinationSelectors.h"
#include "textconv/ErrorRoute.h"
#include "textconv/Wording.h"

#include <algorithm>

namespace dravo {

namespace {

// The buttons share one column at x 168 and differ only in their top edge: 8, 40 and 72.
QPushButton *dialogButton(QWidget *parent, const QString &name, const QString &caption, int top)
{
    QPushButton *button = placeButton(parent, name, caption, {168, top, 89, 25});
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

DestinationsDialog::DestinationsDialog(QWidget *parent, DestinationNames names, DestinationSelectors &selectors)
    : DialogWithoutEscape(parent), m_names(std::move(names)), m_selectors(selectors)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(wording("DestinationsDialog", "Список направлений"));
    setWindowIcon(programIcon());
    // setWindowFlags replaces the whole set, so Qt::Dialog is named again to keep this a dialog
    // window; with CustomizeWindowHint the title bar gets the parts listed here instead of the
    // defaults.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    // The children are placed by pixel without a layout and would not follow a resize.
    setFixedSize(269, 257);
    move(315, 143);
    setFont(windowFont(11));
    setWindowColours(*this, Colour::MenuBar, Colour::Navy);

    m_namesList = new NamesList(this, QStringLiteral("ListBox1"));
    m_namesList->setGeometry(8, 40, 150, 199);
    m_namesList->setFocusPolicy(Qt::ClickFocus);
    // A long name is cut at the list's edge; the list never scrolls sideways.
    m_namesList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_namesList->setTextElideMode(Qt::ElideNone);
    QPalette listColours = m_namesList->palette();
    listColours.setColor(QPalette::Base, toQColor(Colour::InfoBackground));
    listColours.setColor(QPalette::Text, toQColor(Colour::Navy));
    m_namesList->setPalette(listColours);

    m_nameField = new TextField(this, QStringLiteral("Edit1"));
    m_nameField->widget()->setGeometry(8, 8, 153, 21);
    m_nameField->setTextColour(Colour::Navy);
    m_nameField->typeUpperCase(true);
    m_nameField->limitTyping(30);

    QPushButton *addButton = dialogButton(this, QStringLiteral("BitBtn1"), wording("DestinationsDialog", "Добавить"), 8);
    // As the dialog's default button it answers Enter, so a name can be typed and added from the
    // keyboard.
    addButton->setDefault(true);
    QPushButton *deleteButton = dialogButton(this, QStringLiteral("BitBtn2"), wording("DestinationsDialog", "Удалить"), 40);
    QPushButton *closeButton = dialogButton(this, QStringLiteral("BitBtn3"), wording("DestinationsDialog", "Закрыть"), 72);
    QWidget::setTabOrder(m_nameField->widget(), addButton);
    QWidget::setTabOrder(addButton, deleteButton);
    QWidget::setTabOrder(deleteButton, closeButton);

    connectHandler(addButton, &QPushButton::clicked, this, [this] { addName(); });
    connectHandler(deleteButton, &QPushButton::clicked, this, [this] { deleteSelectedNames(); });
    connectHandler(closeButton, &QPushButton::clicked, this, [this] { close(); });

    runHandler([this] { loadNames(); });
}

void DestinationsDialog::loadNames()
{
    m_namesList->setNames(m_names.loadOrCreate());
}

void DestinationsDialog::recoverUnreadNames()
{
    // No value means the list on screen stands. Stored names are put into the list before the
    // caller makes its change; run later, this would undo it.
    if (const std::optional<QStringList> stored = m_names.recoverUnreadNames())
        m_namesList->setNames(*stored);
}

void DestinationsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_nameField->widget()->setFocus();
}

void DestinationsDialog::addName()
{
    // With an empty field neither the list nor the file is touched.
    if (m_nameField->text().isEmpty())
        return;
    recoverUnreadNames();
    m_namesList->addItem(m_nameField->text());
    m_nameField->write(QString());
    m_names.save(m_namesList->names());
    m_selectors.reloadIfFileExists();
    m_nameField->widget()->setFocus();
}

void DestinationsDialog::deleteSelectedNames()
{
    // Before the selection is read, since filling the list anew changes which rows exist.
    recoverUnreadNames();
    QList<int> selected = m_namesList->selectedRows();
    // Highest row first: with rows 1 and 3 selected, taking out 1 first would move 3 up to 2, and
    // the next step would remove the wrong name. takeItem hands the item over to the caller, hence
    // the delete.
    std::sort(selected.rbegin(), selected.rend());
    for (int row : selected)
        delete m_namesList->takeItem(row);
    m_names.save(m_namesList->names());
    m_namesList->setFocus();
    if (m_namesList->count() > 0) {
        // The current row may be -1 or past the end by now: with three names left, -1 becomes 0
        // and 5 becomes 2. An empty list has no row to mark, so the focus goes to the name field
        // instead.
        const int caret = std::clamp(m_namesList->currentRow(), 0, m_namesList->count() - 1);
        m_namesList->clearSelection();
        m_namesList->setCurrentRow(caret, QItemSelectionModel::ClearAndSelect);
    } else {
        m_nameField->widget()->setFocus();
    }
    m_selectors.reloadIfFileExists();
}

} // namespace dravo
