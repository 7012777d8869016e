/*
 * Sounds the application beep, then signals that it rang.
 */
#include "controls/Bell.h"

#include <QApplication>

namespace dravo {

void Bell::ring()
{
    QApplication::beep();
    emit rung();
}

} // namespace dravo
