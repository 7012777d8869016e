#pragma once

#include "textconv/ErrorRoute.h"

#include <QStringList>

namespace dravo {

// Records what the default handler would show, instead of opening a modal box.
class RecordedErrors
{
public:
    RecordedErrors()
    {
        setDefaultExceptionHandler([this](const QString &message) { messages << message; });
    }
    ~RecordedErrors() { setDefaultExceptionHandler({}); }

    QStringList messages;
};

} // namespace dravo
