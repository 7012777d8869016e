/*
 * Wraps a combo box so that the user's choice runs OnChange, while code sets items, position,
 * height and colours quietly. Item heights come from a delegate on the popup's list.
 */
#include "controls/TComboBox.h"

#include "controls/ErrorReport.h"

#include <QListView>
#include <QStyledItemDelegate>

namespace {

class FixedHeightItems : public QStyledItemDelegate
{
public:
    FixedHeightItems(int height, QObject *parent) : QStyledItemDelegate(parent), m_height(height) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The width still follows the item's text; only the height is fixed.
        return {QStyledItemDelegate::sizeHint(option, index).width(), m_height};
    }

private:
    int m_height;
};

} // namespace

TComboBox::TComboBox(QWidget *parent, const QString &name) : QComboBox(parent)
{
    setObjectName(name);
    setEditable(false);
    setView(new QListView(this));
    connect(this, &QComboBox::activated, this, [this] { runHandler(OnChange); });
}

void TComboBox::SetItemIndex(int index)
{
    // With three items, 0 to 2 are taken as they are, while 3 or -2 becomes -1.
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
}

void TComboBox::SetItems(const QStringList &items)
{
    clear();
    addItems(items);
    // Adding to an empty list chooses the first item; the new list starts without a choice.
    setCurrentIndex(-1);
}

QStringList TComboBox::Items() const
{
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items << itemText(i);
    return items;
}

void TComboBox::SetItemHeight(int pixels)
{
    // A view does not own its delegate, so the combo box is its parent and deletes it.
    view()->setItemDelegate(new FixedHeightItems(pixels, this));
}

void TComboBox::SetColors(TColor background, TColor text)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, toQColor(background));
    p.setColor(QPalette::Button, toQColor(background));
    p.setColor(QPalette::Text, toQColor(text));
    p.setColor(QPalette::ButtonText, toQColor(text));
    setPalette(p);
}
