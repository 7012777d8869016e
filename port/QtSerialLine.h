#pragma once

#include "port/SerialLine.h"

#include <QSerialPort>

namespace dravo {

// The serial line through Qt SerialPort.
class QtSerialLine : public SerialLine
{
    Q_OBJECT
public:
    QtSerialLine();
    ~QtSerialLine() override;

    std::optional<OpenFailure> open(const QString &device) override;
    bool applyLineSettings() override;
    bool switchControlLines(bool on) override;
    QByteArray readAll() override;
    bool holdsUnreadBytes() const override;
    void close() override;
    bool isOpen() const override;

private:
    void noticeError(QSerialPort::SerialPortError error);

    QSerialPort m_serial{this};
    bool m_switchingLines = false;  // errors of DTR/RTS switching are answered by the switch itself
};

} // namespace dravo
