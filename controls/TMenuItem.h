#pragma once

#include <QAction>
#include <functional>

// A menu item whose check mark changes only when the program sets it: a click runs the
// handler, which decides (Qt would otherwise flip a checkable item before the handler runs).
class TMenuItem : public QAction
{
public:
    TMenuItem(QObject *parent, const QString &name, const QString &caption, bool checkable = false);

    bool Checked() const { return m_checked; }
    void SetChecked(bool checked);

    std::function<void()> OnClick;

private:
    bool m_checked = false;
};
