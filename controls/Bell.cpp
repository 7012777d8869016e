#include "controls/Bell.h"

#include <QApplication>

void Bell::ring()
{
    QApplication::beep();
    emit rung();
}
