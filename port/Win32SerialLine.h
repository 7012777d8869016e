#pragma once

#include "port/SerialLine.h"

#include <QWinEventNotifier>

#include <windows.h>

#include <array>

namespace dravo {

// The serial line through the Win32 communications API: the device opened for overlapped
// I/O, one read always pending, its completion noticed by the event loop.
class Win32SerialLine : public SerialLine
{
    Q_OBJECT
public:
    Win32SerialLine();
    ~Win32SerialLine() override;

    std::optional<OpenFailure> open(const QString &device) override;
    bool applyLineSettings() override;
    bool switchControlLines(bool on) override;
    QByteArray readAll() override;
    bool holdsUnreadBytes() const override;
    void close() override;
    bool isOpen() const override;

private:
    void startRead();
    void finishRead();
    void stopReading();

    HANDLE m_device = INVALID_HANDLE_VALUE;
    HANDLE m_readDone = nullptr;
    OVERLAPPED m_read{};
    bool m_reading = false;
    std::array<char, 2048> m_chunk{};
    QByteArray m_received;
    QWinEventNotifier m_notifier;
};

} // namespace dravo
