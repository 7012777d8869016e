#pragma once

#include <QObject>

namespace dravo {

// The system's beep, for what the operator should notice without looking.
class Bell : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    void ring();

signals:
    void rung();
};

} // namespace dravo
