#include "controls/Selector.h"

#include "controls/DisabledLook.h"

#include <QListView>
#include <QStyledItemDelegate>

namespace {

class FixedHeightItems : public QStyledItemDelegate
{
public:
    FixedHeightItems(int height, QObject *parent) : QStyledItemDelegate(parent), m_height(height) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), m_height};
    }

private:
    int m_height;
};

} // namespace

Selector::Selector(QWidget *parent, const QString &objectName) : QComboBox(parent)
{
    setObjectName(objectName);
    setEditable(false);
    setView(new QListView(this));
    connect(this, &QComboBox::activated, this, &Selector::chosen);
    followDisabledLook(*this);
}

void Selector::choose(int position)
{
    setCurrentIndex(position >= 0 && position < count() ? position : -1);
}

void Selector::setItems(const QStringList &items)
{
    clear();
    addItems(items);
    // Adding to an empty list chooses the first item; the new list starts without a choice.
    setCurrentIndex(-1);
}

QStringList Selector::items() const
{
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items << itemText(i);
    return items;
}

void Selector::setItemHeight(int pixels)
{
    view()->setItemDelegate(new FixedHeightItems(pixels, this));
}

void Selector::setColours(Colour background, Colour text)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, toQColor(background));
    p.setColor(QPalette::Button, toQColor(background));
    p.setColor(QPalette::Text, toQColor(text));
    p.setColor(QPalette::ButtonText, toQColor(text));
    setPalette(p);
    refreshDisabledLook(*this);
}
