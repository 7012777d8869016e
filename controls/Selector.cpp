#include "controls/Selector.h"

#include "controls/DisabledLook.h"

namespace dravo {

Selector::Selector(QWidget *parent, const QString &objectName) : QComboBox(parent)
{
    setObjectName(objectName);
    setEditable(false);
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
    m_itemHeight = pixels;
}

int Selector::itemHeightOfList(const QWidget *popupList)
{
    // The list sits in the popup's frame, a child of the selector.
    const QWidget *popup = popupList ? popupList->parentWidget() : nullptr;
    const auto *owner = popup ? qobject_cast<const Selector *>(popup->parentWidget()) : nullptr;
    return owner ? owner->m_itemHeight : 0;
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

} // namespace dravo
