#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <utility>

namespace dravo {

// The whole program counting in a process of its own (CountingProgram.cpp) in the home folder
// given, its counter counting from `firstCopy`, read as it prints the counts it shows and
// driven by commands on its input.
class CountingChild
{
public:
    explicit CountingChild(const QString &home, qint64 firstCopy = 1)
    {
        m_process.start(QStringLiteral(COUNTING_PROGRAM), {home, QString::number(firstCopy)});
        m_process.waitForStarted();
    }
    ~CountingChild()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // The counts shown so far, each with the child's milliseconds since it began counting.
    const QList<std::pair<qint64, qint64>> &shown()
    {
        readOutput();
        return m_shown;
    }
    // When each press of the mode button began a session.
    const QList<qint64> &sessionsStarted()
    {
        readOutput();
        return m_sessionsStarted;
    }
    qint64 lastShownAt() { return shown().isEmpty() ? -1 : shown().last().first; }

    // Waits until the child has shown counts for `milliseconds` after `since` (its own clock).
    bool countsFor(qint64 since, qint64 milliseconds, int timeoutMs = 60'000)
    {
        return QTest::qWaitFor([&] { return lastShownAt() >= since + milliseconds; }, timeoutMs);
    }

    // Presses the mode button and waits for the child to say what it did.
    bool pressMode()
    {
        const qsizetype presses = m_presses;
        m_process.write("mode\n");
        return QTest::qWaitFor(
            [&] {
                readOutput();
                return m_presses > presses;
            },
            10'000);
    }

    // The counter stops talking: its line goes silent.
    void goQuiet() { m_process.write("quiet\n"); }

    void kill()
    {
        ::kill(pid_t(m_process.processId()), SIGKILL);
        m_process.waitForFinished();
        readOutput();
    }

    // Closes the window and waits for the process to end: how long that took, or -1.
    qint64 closeWindow(int timeoutMs = 30'000)
    {
        QElapsedTimer closing;
        closing.start();
        m_process.write("close\n");
        if (!m_process.waitForFinished(timeoutMs))
            return -1;
        return closing.elapsed();
    }
    int exitCode() const { return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1; }

    // The count shown at the latest moment at or before `at`.
    qint64 countShownAt(qint64 at)
    {
        qint64 count = 0;
        for (const auto &[when, shownCount] : shown()) {
            if (when <= at)
                count = shownCount;
        }
        return count;
    }

private:
    void readOutput()
    {
        m_pending += m_process.readAllStandardOutput();
        qsizetype end;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            const QList<QByteArray> parts = m_pending.left(end).split(' ');
            m_pending.remove(0, end + 1);
            if (parts.size() != 2)
                continue;
            if (parts[0] == "counting") {
                ++m_presses;
                m_sessionsStarted << parts[1].toLongLong();
            } else if (parts[0] == "ready") {
                ++m_presses;
            } else {
                m_shown.append({parts[0].toLongLong(), parts[1].toLongLong()});
            }
        }
    }

    QProcess m_process;
    QByteArray m_pending;
    QList<std::pair<qint64, qint64>> m_shown;
    QList<qint64> m_sessionsStarted;
    qsizetype m_presses = 0;
};

} // namespace dravo
