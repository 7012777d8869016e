/*
 * Plays the counter device: a thread writes each copy's two messages into a pseudo-terminal and
 * notes when the last byte went. The times are shared without a lock, so a caller starts the
 * writer, joins it and only then reads them.
 */
#include "bench/LineWriter.h"

#include <QtGlobal>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace dravo {

namespace {

// 9600 bit/s with a start bit, 8 data bits and a stop bit.
constexpr auto byteTime = std::chrono::nanoseconds(10 * 1'000'000'000LL / 9600);
// The counter counts one length unit per 387.359 mm; a copy takes about 0.6 m.
constexpr double unitsPerCopy = 600.0 / 387.359;

} // namespace

QByteArray copyMessages(int copy)
{
    // The length is rounded down to whole units: copy 1 is 1.55 units and sends "ME1", copy 2 is
    // 3.10 and sends "ME3".
    return "ME" + QByteArray::number(qint64(std::floor(copy * unitsPerCopy))) + "\rEX" + QByteArray::number(copy) + '\r';
}

LineWriter::LineWriter() = default;

LineWriter::~LineWriter()
{
    // Destroying a thread that is still joinable would end the process.
    join();
}

void LineWriter::start(int copies, bool paced)
{
    // Sized before the thread starts, so the vector never moves while it is being filled.
    m_writtenAt.assign(copies + 1, {});
    m_thread = std::thread([=, this] { writeAll(copies, paced); });
}

void LineWriter::join()
{
    if (m_thread.joinable())
        m_thread.join();
}

void LineWriter::writeAll(int copies, bool paced)
{
    auto lineFreeAt = BenchClock::now();
    for (int copy = 1; copy <= copies; ++copy) {
        const QByteArray bytes = copyMessages(copy);
        if (!paced) {
            writeBytes(bytes.constData(), bytes.size());
        } else {
            for (const char byte : bytes) {
                std::this_thread::sleep_until(lineFreeAt);
                writeBytes(&byte, 1);
                // Counted on from the planned moment, not from now, so late wake-ups do not add
                // up.
                lineFreeAt += byteTime;
            }
        }
        m_writtenAt[copy] = BenchClock::now();
    }
}

void LineWriter::writeBytes(const char *bytes, qsizetype size)
{
    const int master = m_line.masterDescriptor();
    while (size > 0) {
        const ssize_t written = ::write(master, bytes, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && errno == EAGAIN) {
            // The program is behind: wait until the line takes bytes again.
            pollfd writable{master, POLLOUT, 0};
            ::poll(&writable, 1, -1);
            continue;
        }
        if (written < 0)
            qFatal("writing the pseudo-terminal failed: %s", strerror(errno));
        // A write may take only part of the bytes; the rest goes next time round.
        bytes += written;
        size -= written;
    }
}

} // namespace dravo
