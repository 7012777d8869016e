#pragma once

#include <QAction>

namespace dravo {

// A menu item whose check mark changes only when the program sets it: a click only
// raises clicked(), and the handler decides (Qt would otherwise flip a checkable item
// before any handler runs).
class CheckMenuItem : public QAction
{
    Q_OBJECT
public:
    CheckMenuItem(QObject *parent, const QString &objectName, const QString &caption);

    bool isOn() const { return m_on; }
    void setOn(bool on);

signals:
    void clicked();

private:
    bool m_on = false;
};

} // namespace dravo
