/*
 * Rewrites a control's disabled palette so that it turns grey only when disabled itself.
 * followDisabledLook gives each control one event filter, remembered by a dynamic property, and
 * the filter repeats the refresh at each enabled change.
 */
#include "controls/DisabledLook.h"

#include <QEvent>
#include <QWidget>

namespace dravo {

namespace {

// clGrayText of the classic look.
const QColor grayText(128, 128, 128);

class DisabledLookFilter : public QObject
{
public:
    // The control is the filter's parent and deletes it.
    explicit DisabledLookFilter(QWidget &control) : QObject(&control) { control.installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::EnabledChange)
            refreshDisabledLook(*static_cast<QWidget *>(watched));
        return false;
    }
};

} // namespace

void followDisabledLook(QWidget &control)
{
    const char *const followed = "followsDisabledLook";
    if (!control.property(followed).toBool()) {
        control.setProperty(followed, true);
        new DisabledLookFilter(control);
    }
    refreshDisabledLook(control);
}

void refreshDisabledLook(QWidget &control)
{
    QPalette palette = control.palette();
    // Copying the active colours first also removes the grey left by an earlier refresh.
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto colorRole = QPalette::ColorRole(role);
        palette.setBrush(QPalette::Disabled, colorRole, palette.brush(QPalette::Active, colorRole));
    }
    // Disabled itself, not just through the panel that holds it.
    if (control.testAttribute(Qt::WA_ForceDisabled)) {
        for (const auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
            palette.setColor(QPalette::Disabled, role, grayText);
    }
    // Setting an equal palette again would be needless work.
    if (palette != control.palette())
        control.setPalette(palette);
}

} // namespace dravo
