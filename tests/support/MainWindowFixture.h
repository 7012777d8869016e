#pragma once

#include "app/Program.h"
#include "support/PseudoTerminal.h"
#include "support/RecordedErrors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

class TEdit;

// The program built in-process as its body builds it, with a data folder of its own and
// both port names leading to places under test control: nothing touches the real home
// folder or a real serial device. Error boxes are recorded, not shown.
class MainWindowFixture
{
public:
    MainWindowFixture();
    ~MainWindowFixture();

    QString dataFolder() const { return m_home.filePath(QStringLiteral("kestrova")); }
    QString lastParamsFile() const { return QDir(dataFolder()).filePath(QStringLiteral("lastparams.ini")); }
    QString destinationsFile() const { return QDir(dataFolder()).filePath(QStringLiteral("arrow.ini")); }

    // Puts a file into the data folder (created) before start().
    void writeDataFile(const QString &name, const QByteArray &bytes);
    QByteArray readDataFile(const QString &name) const;

    // Links "com1" in the data folder to a new pseudo-terminal, the counter device.
    PseudoTerminal &linkCom1ToDevice();

    // Builds the three windows (running the start-up sequence) and shows the main window.
    TForm1 &start();
    // Destroys the windows, running the close sequence.
    void stop();

    TForm1 &form() { return *m_program->Form1; }
    Program &program() { return *m_program; }
    PseudoTerminal &device() { return *m_device; }
    QStringList &errors() { return m_errors.messages; }

    // Presses the mode button with a click.
    void clickMode();
    // Sends device bytes and waits until the count field reads `count` (or times out).
    bool sendUntilCount(const QByteArray &bytes, const QString &count);

private:
    QTemporaryDir m_home;
    RecordedErrors m_errors;
    std::unique_ptr<PseudoTerminal> m_device;
    std::unique_ptr<Program> m_program;
};

// The text of the main window's field or button found by object name.
QString textOf(TForm1 &form, const char *objectName);
