/*
 * Completes an error message for display; an empty message comes back empty.
 */
#include "textconv/ErrorText.h"

namespace dravo {

QString errorBoxText(const QString &message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

} // namespace dravo
