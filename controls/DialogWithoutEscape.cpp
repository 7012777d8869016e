#include "controls/DialogWithoutEscape.h"

#include <QKeyEvent>

void DialogWithoutEscape::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
