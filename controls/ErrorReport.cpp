#include "controls/ErrorReport.h"

#include "textconv/ErrorText.h"
#include "textconv/Exception.h"

#include <QApplication>
#include <QMessageBox>

namespace {

ExceptionHandler &defaultHandler()
{
    static ExceptionHandler handler = showErrorBox;
    return handler;
}

ErrorRoute *innermostRoute = nullptr;

} // namespace

void setDefaultExceptionHandler(ExceptionHandler handler)
{
    defaultHandler() = handler ? std::move(handler) : ExceptionHandler(showErrorBox);
}

ErrorRoute::ErrorRoute(ExceptionHandler handler, ExceptionHandler operatorFieldHandler)
    : m_handler(std::move(handler)), m_operatorFieldHandler(std::move(operatorFieldHandler)), m_outer(innermostRoute)
{
    innermostRoute = this;
}

ErrorRoute::~ErrorRoute()
{
    innermostRoute = m_outer;
}

void handleException(const QString &message)
{
    if (innermostRoute)
        innermostRoute->m_handler(message);
    else
        defaultHandler()(message);
}

void handleOperatorFieldError(const OperatorFieldError &error)
{
    if (innermostRoute && innermostRoute->m_operatorFieldHandler)
        innermostRoute->m_operatorFieldHandler(error.operatorMessage());
    else
        handleException(error.message());
}

void runHandler(const std::function<void()> &handler) noexcept
{
    if (!handler)
        return;
    try {
        handler();
    } catch (const OperatorFieldError &e) {
        handleOperatorFieldError(e);
    } catch (const Exception &e) {
        handleException(e.message());
    } catch (const std::exception &e) {
        handleException(QString::fromLocal8Bit(e.what()));
    }
}

void showErrorBox(const QString &message)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("DRAVO"), errorBoxText(message), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}
