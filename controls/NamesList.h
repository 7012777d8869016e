#pragma once

#include <QListWidget>

namespace dravo {

// A list of names where several can be selected (click, Shift for a range, Ctrl to add).
class NamesList : public QListWidget
{
public:
    NamesList(QWidget *parent, const QString &objectName);

    QStringList names() const;
    void setNames(const QStringList &names);
    // Positions of the selected names, first to last.
    QList<int> selectedRows() const;
};

} // namespace dravo
