#include "CounterLine.h"

#include "StopRequest.h"

#include <QFile>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace dravo {

namespace {

using namespace std::chrono_literals;

// How often a pseudo-terminal is looked at while waiting for its reader.
constexpr auto readerPollInterval = 10ms;
// A reader that locked the slave (TIOCEXCL) cannot be asked what it has left unread.
constexpr auto lockedReaderGrace = 500ms;
// Looks at an empty slave, readerPollInterval apart, before the line counts as drained.
constexpr int drainEmptyLooks = 3;

void printError(const char *what, const QString &path)
{
    std::fprintf(stderr, "dravo-counter-sim: %s %s: %s\n", what, qPrintable(path), std::strerror(errno));
}

bool makeRaw(int fd, bool setLineSpeed)
{
    termios settings = {};
    if (tcgetattr(fd, &settings) != 0)
        return false;
    // Raw: the carriage return must reach the reader as it is, not turned into a line feed.
    cfmakeraw(&settings);
    if (setLineSpeed) {
        cfsetispeed(&settings, B9600);
        cfsetospeed(&settings, B9600);
        settings.c_cflag &= ~(PARENB | CSTOPB | CSIZE | CRTSCTS);
        settings.c_cflag |= CS8 | CLOCAL | CREAD;
        settings.c_iflag &= ~(IXON | IXOFF | IXANY);
    }
    return tcsetattr(fd, TCSANOW, &settings) == 0;
}

} // namespace

CounterLine::~CounterLine()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool CounterLine::open(const QString &devicePath)
{
    return devicePath.isEmpty() ? openPseudoTerminal() : openDevice(devicePath);
}

bool CounterLine::openPseudoTerminal()
{
    m_pseudoTerminal = true;
    m_fd = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_fd < 0 || grantpt(m_fd) != 0 || unlockpt(m_fd) != 0) {
        printError("cannot open", QStringLiteral("a pseudo-terminal"));
        return false;
    }
    m_path = QString::fromLocal8Bit(ptsname(m_fd));

    // Settings live with the slave. Opening and closing it once also makes the master
    // report a hangup until the real reader opens it, which waitForReader() relies on.
    const int slave = ::open(ptsname(m_fd), O_RDWR | O_NOCTTY);
    if (slave < 0) {
        printError("cannot open", m_path);
        return false;
    }
    const bool raw = makeRaw(slave, false);
    ::close(slave);
    if (!raw) {
        printError("cannot set raw mode on", m_path);
        return false;
    }
    return true;
}

bool CounterLine::openDevice(const QString &devicePath)
{
    m_pseudoTerminal = false;
    m_path = devicePath;
    m_fd = ::open(QFile::encodeName(devicePath).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_fd < 0) {
        printError("cannot open", devicePath);
        return false;
    }
    if (!makeRaw(m_fd, true)) {
        printError("cannot set 9600 8N1 raw on", devicePath);
        return false;
    }
    return true;
}

bool CounterLine::readerPresent() const
{
    pollfd state = {m_fd, 0, 0};
    ::poll(&state, 1, 0);
    return (state.revents & POLLHUP) == 0;
}

bool CounterLine::waitForReader()
{
    if (!m_pseudoTerminal)
        return !stopRequested();
    while (!readerPresent()) {
        if (!sleepFor(readerPollInterval))
            return false;
    }
    return !stopRequested();
}

bool CounterLine::write(QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        if (!waitForReader())
            return false;
        pollfd room = {m_fd, POLLOUT, 0};
        if (::poll(&room, 1, 100) <= 0 || (room.revents & POLLOUT) == 0)
            continue;
        const ssize_t written = ::write(m_fd, bytes.data(), size_t(bytes.size()));
        if (written < 0) {
            if (errno == EAGAIN || errno == EINTR)
                continue;
            printError("cannot write to", m_path);
            return false;
        }
        bytes = bytes.sliced(written);
    }
    return true;
}

bool CounterLine::readerHasReadEverything() const
{
    if (!readerPresent())
        return true;
    const int slave = ::open(ptsname(m_fd), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (slave < 0) {
        sleepFor(lockedReaderGrace);
        return true;
    }
    int unread = 0;
    const bool asked = ::ioctl(slave, FIONREAD, &unread) == 0;
    ::close(slave);
    return !asked || unread == 0;
}

void CounterLine::drainAndClose()
{
    if (m_fd < 0)
        return;
    if (m_pseudoTerminal) {
        // Closing the master throws away whatever the reader has not read yet. The kernel
        // hands written bytes on to the slave a moment later, so one empty look is not
        // enough: the slave must stay empty for a few looks in a row.
        int emptyLooks = 0;
        while (emptyLooks < drainEmptyLooks && sleepFor(readerPollInterval))
            emptyLooks = readerHasReadEverything() ? emptyLooks + 1 : 0;
    } else {
        tcdrain(m_fd);
    }
    ::close(m_fd);
    m_fd = -1;
}

} // namespace dravo
