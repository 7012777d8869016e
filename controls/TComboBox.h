#pragma once

#include "controls/Colors.h"

#include <QComboBox>
#include <functional>

// A drop-down list. Only the user's choice raises the change event (Qt's activated);
// choosing an item or replacing the items from code raises nothing.
class TComboBox : public QComboBox
{
public:
    TComboBox(QWidget *parent, const QString &name);

    // The chosen item's text, empty while nothing is chosen.
    QString Text() const { return currentText(); }

    int ItemIndex() const { return currentIndex(); }
    // A position outside the list leaves nothing chosen.
    void SetItemIndex(int index);

    // New items and no choice, also when the chosen name is among the new items.
    void SetItems(const QStringList &items);
    QStringList Items() const;

    void SetItemHeight(int pixels);
    void SetColors(TColor background, TColor text);

    std::function<void()> OnChange;
};
