#pragma once

#include "app/Program.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// The whole program built in-process, as its body builds it, with an empty data folder of
// its own and COM1 leading to a device of the caller's choice. Error boxes are recorded
// instead of shown, so a run can tell whether any error escaped the status line.
class BenchProgram
{
public:
    BenchProgram();
    ~BenchProgram();

    // Points the data folder's "com1" link at a device, replacing an earlier link.
    void linkCom1(const QString &devicePath);

    // Builds the windows and shows the main window.
    TForm1 &start();
    TForm1 &form() { return *m_program->Form1; }

    // The mode button, as the operator presses it.
    void pressMode();

    const QStringList &errorBoxes() const { return m_errorBoxes; }

private:
    QString dataFolder() const;

    QTemporaryDir m_home;
    QStringList m_errorBoxes;
    std::unique_ptr<Program> m_program;
};

// The process's resident memory in kilobytes, as the kernel counts it.
qint64 residentKilobytes();
