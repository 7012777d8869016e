#pragma once

#include <QByteArrayView>
#include <QString>

namespace dravo {

// The line the simulated counter talks on: the master side of a new pseudo-terminal, or a
// real serial device. Errors are printed on stderr; the calls then return false.
class CounterLine
{
public:
    CounterLine() = default;
    CounterLine(const CounterLine &) = delete;
    CounterLine &operator=(const CounterLine &) = delete;
    ~CounterLine();

    // An empty devicePath opens a new pseudo-terminal.
    bool open(const QString &devicePath);
    bool isOpen() const { return m_fd >= 0; }
    // What the reader opens: the pseudo-terminal's slave, or the device itself.
    QString path() const { return m_path; }

    // On a pseudo-terminal, bytes written before anyone reads would be lost with a hangup,
    // so this waits until a reader has the slave open. False once a stop is requested.
    bool waitForReader();
    // Writes all bytes, waiting for room and, on a pseudo-terminal, for a reader.
    bool write(QByteArrayView bytes);
    // Lets the reader take what is still queued, then closes the line.
    void drainAndClose();

private:
    bool openPseudoTerminal();
    bool openDevice(const QString &devicePath);
    bool readerPresent() const;
    bool readerHasReadEverything() const;

    int m_fd = -1;
    bool m_pseudoTerminal = false;
    QString m_path;
};

} // namespace dravo
