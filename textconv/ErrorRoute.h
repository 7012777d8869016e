#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace dravo {

// Where the exceptions that leave an event handler end up: the program's standing handler
// (the standard error box once the windows have installed it; the standard error stream
// before that and in programs without windows), unless a route is in force for the work
// under way.
using ExceptionHandler = std::function<void(const QString &message)>;

// The program's own handler, for as long as it runs.
void setStandingExceptionHandler(ExceptionHandler handler);
// Stands in for the standing handler (tests record the messages instead of opening a box);
// an empty one gives the standing handler back.
void setDefaultExceptionHandler(ExceptionHandler handler);

// Hands a message to the route in force, else to the default handler.
void handleException(const QString &message);
class OperatorFieldError;
// The same for a field the operator filled in wrong.
void handleOperatorFieldError(const OperatorFieldError &error);

// While alive, handled exceptions go to its handler instead of the default one. Device
// data uses it so a stream of errors never piles modal boxes on the operator. A field the
// operator filled in wrong is no error of the device's: given a handler of its own, it goes
// there with the operator's message instead.
class ErrorRoute
{
public:
    explicit ErrorRoute(ExceptionHandler handler, ExceptionHandler operatorFieldHandler = {});
    ~ErrorRoute();
    ErrorRoute(const ErrorRoute &) = delete;
    ErrorRoute &operator=(const ErrorRoute &) = delete;

private:
    friend void handleException(const QString &message);
    friend void handleOperatorFieldError(const OperatorFieldError &error);
    ExceptionHandler m_handler;
    ExceptionHandler m_operatorFieldHandler;
    ErrorRoute *m_outer;
};

// Runs an event handler; an exception never travels back into Qt or to the code whose
// write raised the event.
void runHandler(const std::function<void()> &handler) noexcept;

// Connects a signal to an event handler that runs through runHandler, for as long as the
// context lives.
template <typename Sender, typename Signal>
QMetaObject::Connection connectHandler(const Sender *sender, Signal signal, const QObject *context,
                                       std::function<void()> handler)
{
    return QObject::connect(sender, signal, context, [handler = std::move(handler)] { runHandler(handler); });
}

} // namespace dravo
