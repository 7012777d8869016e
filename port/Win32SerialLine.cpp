#include "port/Win32SerialLine.h"

namespace dravo {

std::unique_ptr<SerialLine> makeSerialLine()
{
    return std::make_unique<Win32SerialLine>();
}

namespace {

// A device without modem lines (a pseudo-terminal under Wine) answers that it cannot.
bool unsupported(DWORD error)
{
    return error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION;
}

constexpr qsizetype receivedBound = 64 * 1024;

bool timedOut(DWORD error)
{
    return error == ERROR_TIMEOUT || error == WAIT_TIMEOUT || error == ERROR_SEM_TIMEOUT;
}

} // namespace

Win32SerialLine::Win32SerialLine()
{
    m_readDone = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_notifier.setHandle(m_readDone);
    connect(&m_notifier, &QWinEventNotifier::activated, this, &Win32SerialLine::finishRead);
}

Win32SerialLine::~Win32SerialLine()
{
    close();
    m_notifier.setEnabled(false);
    CloseHandle(m_readDone);
}

std::optional<SerialLine::OpenFailure> Win32SerialLine::open(const QString &device)
{
    m_device = CreateFileW(reinterpret_cast<const wchar_t *>(device.utf16()), GENERIC_READ | GENERIC_WRITE, 0,
                           nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (m_device == INVALID_HANDLE_VALUE) {
        switch (GetLastError()) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return OpenFailure::Missing;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
            return OpenFailure::Busy;
        default:
            return OpenFailure::Other;
        }
    }
    if (!SetupComm(m_device, 2048, 2048)) {
        close();
        return OpenFailure::Other;
    }
    m_received.clear();
    return std::nullopt;
}

bool Win32SerialLine::applyLineSettings()
{
    DCB line{};
    line.DCBlength = sizeof line;
    if (!GetCommState(m_device, &line))
        return false;
    line.BaudRate = CBR_9600;
    line.ByteSize = 8;
    line.Parity = NOPARITY;
    line.StopBits = ONESTOPBIT;
    line.fBinary = TRUE;
    line.fParity = FALSE;
    line.fOutxCtsFlow = FALSE;
    line.fOutxDsrFlow = FALSE;
    line.fDsrSensitivity = FALSE;
    line.fOutX = FALSE;
    line.fInX = FALSE;
    line.fNull = FALSE;
    line.fAbortOnError = FALSE;
    if (!SetCommState(m_device, &line))
        return false;
    // A read returns once the line has been quiet for 10 ms after a byte, and after 20 ms
    // at most: a device that never pauses is still heard within 20 ms, well inside the
    // quiet time that ends an unterminated message. (The setting that returns "as soon as
    // a byte is there" never completes under Wine.)
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = 10;
    timeouts.ReadTotalTimeoutConstant = 20;
    if (!SetCommTimeouts(m_device, &timeouts))
        return false;
    // Reading starts only now: a read already pending keeps the timeouts it began with.
    if (!m_reading)
        startRead();
    return true;
}

bool Win32SerialLine::switchControlLines(bool on)
{
    for (const DWORD function : {on ? SETDTR : CLRDTR, on ? SETRTS : CLRRTS}) {
        if (!EscapeCommFunction(m_device, function) && !unsupported(GetLastError()))
            return false;
    }
    return true;
}

QByteArray Win32SerialLine::readAll()
{
    QByteArray received = std::exchange(m_received, QByteArray());
    // Reading stopped while what came waited untaken; it goes on now.
    if (!m_reading && m_device != INVALID_HANDLE_VALUE)
        startRead();
    return received;
}

bool Win32SerialLine::holdsUnreadBytes() const
{
    if (!m_received.isEmpty())
        return true;
    if (m_device == INVALID_HANDLE_VALUE)
        return false;
    // A read that has completed but not yet been taken, or bytes the driver holds.
    if (m_reading && WaitForSingleObject(m_readDone, 0) == WAIT_OBJECT_0)
        return true;
    COMSTAT status{};
    DWORD errors = 0;
    return ClearCommError(m_device, &errors, &status) && status.cbInQue > 0;
}

void Win32SerialLine::close()
{
    if (m_device == INVALID_HANDLE_VALUE)
        return;
    stopReading();
    CloseHandle(m_device);
    m_device = INVALID_HANDLE_VALUE;
}

bool Win32SerialLine::isOpen() const
{
    return m_device != INVALID_HANDLE_VALUE;
}

void Win32SerialLine::startRead()
{
    m_read = OVERLAPPED{};
    m_read.hEvent = m_readDone;
    ResetEvent(m_readDone);
    // Completed at once or pending, the event is set when it is done and finishRead takes it.
    if (!ReadFile(m_device, m_chunk.data(), DWORD(m_chunk.size()), nullptr, &m_read)
        && GetLastError() != ERROR_IO_PENDING) {
        emit broken();
        return;
    }
    m_reading = true;
    m_notifier.setEnabled(true);
}

void Win32SerialLine::finishRead()
{
    m_notifier.setEnabled(false);
    if (!m_reading)
        return;
    DWORD count = 0;
    const bool done = GetOverlappedResult(m_device, &m_read, &count, FALSE);
    if (!done && GetLastError() == ERROR_IO_INCOMPLETE) {
        m_notifier.setEnabled(true);
        return;
    }
    m_reading = false;
    // A read that ran out of time is no failure: it brings what came meanwhile (Wine reports
    // the timeout as an error). A broken pipe (the device went away) or any other failed
    // read ends the session; reading again would fail the same way at full speed.
    if (!done && !timedOut(GetLastError())) {
        emit broken();
        return;
    }
    m_received.append(m_chunk.data(), qsizetype(count));
    // What is taken in waits for readAll(); past a bound the device waits instead.
    if (m_received.size() < receivedBound)
        startRead();
    if (count > 0)
        emit readyRead();
}

void Win32SerialLine::stopReading()
{
    m_notifier.setEnabled(false);
    if (!m_reading)
        return;
    CancelIoEx(m_device, &m_read);
    DWORD count = 0;
    GetOverlappedResult(m_device, &m_read, &count, TRUE);
    m_reading = false;
}

} // namespace dravo
