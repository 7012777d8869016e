#include "controls/TMenuItem.h"

#include "controls/ErrorReport.h"

#include <QSignalBlocker>

TMenuItem::TMenuItem(QObject *parent, const QString &name, const QString &caption, bool checkable)
    : QAction(caption, parent)
{
    setObjectName(name);
    setCheckable(checkable);
    // Captions are port names too: never let a platform add an access key.
    setShortcutVisibleInContextMenu(false);
    connect(this, &QAction::triggered, this, [this] {
        SetChecked(m_checked);
        runHandler(OnClick);
    });
}

void TMenuItem::SetChecked(bool checked)
{
    m_checked = checked;
    const QSignalBlocker quiet(this);
    setChecked(checked);
}
