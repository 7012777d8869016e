#pragma once

#include "controls/Colour.h"

#include <QComboBox>

namespace dravo {

// A drop-down list. Only the user's choice raises chosen(); choosing an item or replacing
// the items from code raises nothing.
class Selector : public QComboBox
{
    Q_OBJECT
public:
    Selector(QWidget *parent, const QString &objectName);

    // The chosen item's text, empty while nothing is chosen.
    QString choice() const { return currentText(); }
    bool hasChoice() const { return currentIndex() >= 0; }

    int position() const { return currentIndex(); }
    // A position outside the list leaves nothing chosen.
    void choose(int position);

    // New items and no choice, also when the chosen name is among the new items.
    void setItems(const QStringList &items);
    QStringList items() const;

    // Qt makes a list's popup only when it is first needed (opened, asked for, or the font
    // changed), and making it is most of what a selector costs at start; so the height of its
    // items is not a delegate on the popup's list but answered through the program's style.
    void setItemHeight(int pixels);
    // The item height of the selector whose popup shows `popupList`, 0 for any other list.
    static int itemHeightOfList(const QWidget *popupList);
    void setColours(Colour background, Colour text);

signals:
    void chosen();

private:
    int m_itemHeight = 0;
};

} // namespace dravo
