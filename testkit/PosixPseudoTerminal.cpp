/*
 * Plays a serial device on the master side of a pseudo-terminal, while the program under test
 * opens the slave by its path as it would open a port. Bytes to send gather in one queue, which is
 * written out as far as the kernel takes it; a socket notifier resumes the work once there is
 * room. Closing the master is the hang-up, and from then on m_master is -1, which the other
 * methods read as the line being gone.
 */
#include "testkit/PseudoTerminal.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <system_error>
#include <termios.h>
#include <unistd.h>

namespace dravo {

namespace {

[[noreturn]] void throwSystemError(const char *what)
{
    // errno is read here, so a caller that closes a descriptor first has to put the saved value
    // back before calling.
    throw std::system_error(errno, std::generic_category(), what);
}

// Raw mode on the slave: the device's CR must reach the reader as CR, not as LF,
// and nothing may be echoed back into the stream.
void makeSlaveRaw(const QString &slavePath)
{
    // O_NOCTTY keeps the slave from becoming the controlling terminal of the test process.
    const int slave = ::open(slavePath.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    if (slave < 0)
        throwSystemError("open pseudo-terminal slave");
    termios settings{};
    const bool ok = ::tcgetattr(slave, &settings) == 0
        && (::cfmakeraw(&settings), ::tcsetattr(slave, TCSANOW, &settings) == 0);
    // close() may overwrite errno, and the exception should carry the reason of the call that
    // failed.
    const int savedErrno = errno;
    ::close(slave);
    if (!ok) {
        errno = savedErrno;
        throwSystemError("set pseudo-terminal slave raw");
    }
}

} // namespace

PseudoTerminal::PseudoTerminal()
{
    // Non-blocking, since a full buffer must give EAGAIN in flushPending() and not stall the event
    // loop.
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_master < 0)
        throwSystemError("posix_openpt");
    const char *name = nullptr;
    if (::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0 || !(name = ::ptsname(m_master))) {
        const int savedErrno = errno;
        ::close(m_master);
        errno = savedErrno;
        throwSystemError("prepare pseudo-terminal");
    }
    m_slavePath = QString::fromLocal8Bit(name);
    try {
        makeSlaveRaw(m_slavePath);
    } catch (...) {
        ::close(m_master);
        // A constructor that throws gets no destructor call, so the master was closed by hand.
        throw;
    }
    QObject::connect(&m_paceTimer, &QTimer::timeout, &m_paceTimer, [this] { sendNextPacedChunk(); });
}

// True means the bytes were accepted, not that they have left: the rest may wait in m_pending,
// which allWritten() tells.
bool PseudoTerminal::write(const QByteArray &bytes)
{
    if (isHungUp())
        return false;
    m_pending.append(bytes);
    flushPending();
    return !isHungUp();
}

bool PseudoTerminal::allWritten() const
{
    return m_pending.isEmpty() && m_paced.isEmpty();
}

void PseudoTerminal::hangUp()
{
    m_paceTimer.stop();
    // Only disabled: hangUp() may run inside the notifier's own signal.
    if (m_writable)
        m_writable->setEnabled(false);
    m_pending.clear();
    m_paced.clear();
    if (m_master >= 0) {
        ::close(m_master);
        m_master = -1;
    }
}

bool PseudoTerminal::isHungUp() const
{
    return m_master < 0;
}

bool PseudoTerminal::programHoldsTheLine() const
{
    // The zero timeout makes this a look at the present state; the master reports POLLHUP while
    // nobody has the slave open.
    pollfd watched{m_master, POLLIN, 0};
    ::poll(&watched, 1, 0);
    return !(watched.revents & POLLHUP);
}

void PseudoTerminal::flushPending()
{
    while (!m_pending.isEmpty()) {
        const ssize_t written = ::write(m_master, m_pending.constData(), size_t(m_pending.size()));
        if (written > 0) {
            // The kernel may take a part: of 10 bytes pending with 4 written, 6 stay for the next
            // round.
            m_pending.remove(0, qsizetype(written));
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && errno == EAGAIN) {
            // The reader is behind: go on when the kernel has room again.
            if (!m_writable) {
                m_writable = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Write);
                QObject::connect(m_writable.get(), &QSocketNotifier::activated, m_writable.get(),
                                 [this] { flushPending(); });
            }
            m_writable->setEnabled(true);
            return;
        } else {
            hangUp();
            return;
        }
    }
    // A writable descriptor would keep firing the notifier with nothing to send.
    if (m_writable)
        m_writable->setEnabled(false);
}

} // namespace dravo
