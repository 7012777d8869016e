/*
 * Makes a modal critical message box the standing exception handler; the handler returns once the
 * box is closed.
 */
#include "controls/ErrorReport.h"

#include "textconv/ErrorRoute.h"
#include "textconv/ErrorText.h"

#include <QApplication>
#include <QMessageBox>

namespace dravo {

namespace {

void showErrorBox(const QString &message)
{
    // With no active window the box has no parent.
    QMessageBox box(QMessageBox::Critical, QStringLiteral("DRAVO"), errorBoxText(message), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

} // namespace

void installErrorBox()
{
    setStandingExceptionHandler(showErrorBox);
}

} // namespace dravo
