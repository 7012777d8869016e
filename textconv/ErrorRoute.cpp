/*
 * Decides who hears of an exception that leaves an event handler. runHandler catches it and passes
 * its message on to the innermost live ErrorRoute, else to the default handler, else to the
 * standing one. The routes form a stack linked through m_outer, with innermostRoute as its top.
 */
#include "textconv/ErrorRoute.h"

#include "textconv/Exception.h"

#include <cstdio>

namespace dravo {

namespace {

void writeToErrorStream(const QString &message)
{
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

ExceptionHandler &standingHandler()
{
    static ExceptionHandler handler = writeToErrorStream;
    return handler;
}

ExceptionHandler &defaultHandler()
{
    static ExceptionHandler handler;
    return handler;
}

ErrorRoute *innermostRoute = nullptr;

} // namespace

void setStandingExceptionHandler(ExceptionHandler handler)
{
    // An empty handler brings back the error stream, so the last resort in handleException can
    // always be called.
    standingHandler() = handler ? std::move(handler) : ExceptionHandler(writeToErrorStream);
}

void setDefaultExceptionHandler(ExceptionHandler handler)
{
    defaultHandler() = std::move(handler);
}

ErrorRoute::ErrorRoute(ExceptionHandler handler, ExceptionHandler operatorFieldHandler)
    : m_handler(std::move(handler)), m_operatorFieldHandler(std::move(operatorFieldHandler)), m_outer(innermostRoute)
{
    innermostRoute = this;
}

ErrorRoute::~ErrorRoute()
{
    // Puts back the route found at construction, so routes must be destroyed in the reverse order
    // of their creation.
    innermostRoute = m_outer;
}

void handleException(const QString &message)
{
    if (innermostRoute)
        innermostRoute->m_handler(message);
    else if (defaultHandler())
        defaultHandler()(message);
    else
        standingHandler()(message);
}

void handleOperatorFieldError(const OperatorFieldError &error)
{
    // Only the innermost route is asked; an outer route's field handler is not tried.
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

} // namespace dravo
