#pragma once

#include <QListWidget>

// A names list where several names can be selected (click, Shift for a range, Ctrl to add).
class TListBox : public QListWidget
{
public:
    TListBox(QWidget *parent, const QString &name);

    QStringList Items() const;
    void SetItems(const QStringList &items);
    // Positions of the selected names, first to last.
    QList<int> SelectedIndexes() const;
    // The name with the focus frame.
    int ItemIndex() const { return currentRow(); }
};
