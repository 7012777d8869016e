#include "controls/CheckMenuItem.h"

#include <QSignalBlocker>

namespace dravo {

CheckMenuItem::CheckMenuItem(QObject *parent, const QString &objectName, const QString &caption)
    : QAction(caption, parent)
{
    setObjectName(objectName);
    setCheckable(true);
    // Captions may be port names too: never let a platform add an access key.
    setShortcutVisibleInContextMenu(false);
    connect(this, &QAction::triggered, this, [this] {
        setOn(m_on);
        emit clicked();
    });
}

void CheckMenuItem::setOn(bool on)
{
    m_on = on;
    const QSignalBlocker quiet(this);
    setChecked(on);
}

} // namespace dravo
