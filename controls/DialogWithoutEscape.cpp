/*
 * Swallows Escape before QDialog can reject the dialog; other keys pass through.
 */
#include "controls/DialogWithoutEscape.h"

#include <QKeyEvent>

namespace dravo {

void DialogWithoutEscape::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace dravo
