/*
 * Carries the bytes a test writes to the far end of the pseudo-terminal that the program opens as
 * COM1. The broker is asked for a pair through files, its answer names the device to open, and a
 * writer thread does the blocking writes. Bytes pass from write() through m_pending to that
 * thread, with m_lock guarding the queue and the flags both threads use. Paced bytes wait in
 * m_paced first and join the queue chunk by chunk as the timer fires.
 */
#include "testkit/PseudoTerminal.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QThread>

#include <atomic>
#include <stdexcept>

#include <windows.h>

namespace dravo {

namespace {

const wchar_t kCom1[] = L"\\\\.\\COM1";

// The process id keeps test programs sharing a broker folder apart, the counter keeps pairs within
// one process apart: process 812 makes "812-1", then "812-2".
QString nextPairId()
{
    static std::atomic<int> made{0};
    return QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(++made);
}

HANDLE handleOf(void *handle)
{
    return static_cast<HANDLE>(handle);
}

} // namespace

PseudoTerminal::PseudoTerminal()
    : m_brokerFolder(qEnvironmentVariable("DRAVO_PTY_BROKER")), m_pairId(nextPairId())
{
    if (m_brokerFolder.isEmpty())
        throw std::runtime_error("no pseudo-terminal broker: run the tests through scripts/windows/wine-test.sh");
    askBroker(QStringLiteral("open"), QStringLiteral("ready"));
    // askBroker() leaves this answer in place because its content, the Linux path of the device
    // end, is needed here.
    QFile ready(QDir(m_brokerFolder).filePath(QStringLiteral("ready-") + m_pairId));
    if (!ready.open(QIODevice::ReadOnly))
        throw std::runtime_error("the broker's answer cannot be read");
    const QString deviceEnd = QString::fromUtf8(ready.readAll().trimmed());
    ready.close();
    ready.remove();
    // Wine reaches the Linux file system through drive Z:.
    const QString windowsPath = QStringLiteral("Z:") + QString(deviceEnd).replace(u'/', u'\\');
    HANDLE end = CreateFileW(reinterpret_cast<const wchar_t *>(windowsPath.utf16()), GENERIC_READ | GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (end == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot open " + windowsPath.toStdString());
    m_deviceEnd = end;
    m_slavePath = QString::fromWCharArray(kCom1);
    // Started after the steps above that throw: destroying a std::thread that is still joinable
    // would end the process. The writer also needs m_deviceEnd already set.
    m_writer = std::thread([this] { writeInTurn(); });
    QObject::connect(&m_paceTimer, &QTimer::timeout, &m_paceTimer, [this] { sendNextPacedChunk(); });
}

bool PseudoTerminal::write(const QByteArray &bytes)
{
    std::lock_guard lock(m_lock);
    if (m_broken || !m_deviceEnd)
        return false;
    m_pending.append(bytes);
    m_wake.notify_one();
    return true;
}

// Bytes can be in three places: queued, in the writer's hands (m_writing, when m_pending is
// already empty), or waiting for the pace timer.
bool PseudoTerminal::allWritten() const
{
    std::lock_guard lock(m_lock);
    return m_pending.isEmpty() && !m_writing && m_paced.isEmpty();
}

void PseudoTerminal::hangUp()
{
    m_paceTimer.stop();
    m_paced.clear();
    if (!m_deviceEnd)
        return;
    {
        // The lock is released before the join below, since a writer coming back from WriteFile
        // needs it to finish.
        std::lock_guard lock(m_lock);
        m_stopping = true;
        m_pending.clear();
    }
    m_wake.notify_one();
    // A write stuck on a full line fails once the broker has taken the pair away.
    askBroker(QStringLiteral("hangup"), QStringLiteral("gone"));
    m_writer.join();
    CloseHandle(handleOf(m_deviceEnd));
    m_deviceEnd = nullptr;
}

bool PseudoTerminal::isHungUp() const
{
    std::lock_guard lock(m_lock);
    return !m_deviceEnd || m_broken;
}

// Wine shares a COM port with every opener, so only the Linux side can tell who holds it.
bool PseudoTerminal::programHoldsTheLine() const
{
    askBroker(QStringLiteral("held"), QStringLiteral("holding"));
    QFile answer(QDir(m_brokerFolder).filePath(QStringLiteral("holding-") + m_pairId));
    const bool held = answer.open(QIODevice::ReadOnly) && answer.readAll().trimmed() == "yes";
    answer.close();
    // A leftover answer would satisfy the next query at once with an old state.
    answer.remove();
    return held;
}

// Requests are files in the folder both sides see; the broker answers with a file of its own.
void PseudoTerminal::askBroker(const QString &request, const QString &answer) const
{
    const QDir folder(m_brokerFolder);
    // The request is an empty file whose name says everything, such as "open-812-1", answered by
    // "ready-812-1". QSaveFile makes it appear under that name only on commit.
    QSaveFile asking(folder.filePath(request + u'-' + m_pairId));
    if (!asking.open(QIODevice::WriteOnly) || !asking.commit())
        throw std::runtime_error("cannot ask the pseudo-terminal broker in " + m_brokerFolder.toStdString());
    const QString answerPath = folder.filePath(answer + u'-' + m_pairId);
    const QDeadlineTimer patience(10000);
    while (!QFile::exists(answerPath)) {
        if (patience.hasExpired())
            throw std::runtime_error("the pseudo-terminal broker does not answer " + request.toStdString());
        QThread::msleep(2);
    }
    if (answer == QLatin1String("gone"))
        QFile::remove(answerPath);
}

void PseudoTerminal::writeInTurn()
{
    std::unique_lock lock(m_lock);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_pending.isEmpty(); });
        if (m_stopping)
            return;
        // Takes the whole queue at once, so write() can go on adding while this chunk is written
        // without the lock.
        const QByteArray chunk = std::exchange(m_pending, QByteArray());
        m_writing = true;
        lock.unlock();
        DWORD written = 0;
        qsizetype done = 0;
        bool ok = true;
        while (ok && done < chunk.size()) {
            // One call may take only part: if 60 of 100 bytes went out, the next starts at offset
            // 60 with 40 left.
            ok = WriteFile(handleOf(m_deviceEnd), chunk.constData() + done, DWORD(chunk.size() - done), &written, nullptr);
            done += written;
        }
        lock.lock();
        m_writing = false;
        if (!ok) {
            m_broken = true;
            return;
        }
    }
}

} // namespace dravo
