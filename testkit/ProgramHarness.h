#pragma once

#include "app/Program.h"
#include "testkit/PseudoTerminal.h"
#include "testkit/RecordedErrors.h"

#include <QTemporaryDir>
#include <memory>

class QAction;
class QDialog;
class QPushButton;

namespace dravo {

class CheckMenuItem;
class CounterChannel;
class RunModel;
class Selector;
class StatusLine;
class TextField;

// The whole program built in-process as its body builds it, with a home folder of its own
// and both port names leading to places under the caller's control: nothing touches the
// real home folder or a real serial device. Error boxes are recorded, not shown.
// Controls are found by the object names the operators' layout gives them; tests reach
// them through the accessors by role.
class ProgramHarness
{
public:
    ProgramHarness();
    // With a home folder of the caller's, kept when the harness goes.
    explicit ProgramHarness(const QString &home);
    ~ProgramHarness();
    ProgramHarness(const ProgramHarness &) = delete;
    ProgramHarness &operator=(const ProgramHarness &) = delete;

    // The setup start() uses: COM1 and COM2 lead nowhere unless a link says otherwise.
    MainWindowSetup setup() const;
    const DataFolder &dataFolder() const { return m_dataFolder; }

    // Puts a file into the data folder (created) before start().
    void writeDataFile(const QString &name, const QByteArray &bytes);
    QByteArray readDataFile(const QString &name) const;

    // Links "com1" or "com2" in the data folder to a device, replacing an earlier link.
    void linkPort(int portNumber, const QString &devicePath);
    // Links "com1" to a new pseudo-terminal standing in for the counter device (on Windows, COM1 leads there).
    PseudoTerminal &linkCom1ToDevice();
    PseudoTerminal &device() { return *m_device; }

    // Builds the windows (running the start-up sequence) and shows the main window.
    MainWindow &start();
    MainWindow &start(const MainWindowSetup &setup);
    // Runs the close sequence, as the program does after its event loop, then destroys
    // the windows. Does nothing when not started.
    void stop();

    Program &program() { return *m_program; }
    MainWindow &window() { return m_program->mainWindow(); }
    QStringList &errorBoxes() { return m_errors.messages; }

    TextField &field(const char *objectName);
    Selector &selector(const char *objectName);
    QPushButton &button(const char *objectName);
    CheckMenuItem &checkItem(const char *objectName);
    QAction &menuItem(const char *objectName);
    QWidget &widget(const char *objectName);
    QDialog &dialog(const char *objectName);
    CounterChannel &port();
    StatusLine &statusLine();
    // The text of a field or the caption of a button.
    QString text(const char *objectName);

    // The main window's controls by their roles.
    TextField &runField();
    TextField &countField();
    TextField &countedBundlesField();
    TextField &bundlesField();
    TextField &remainderField();
    TextField &remainingField();
    TextField &linearMetresField();
    TextField &squareMetresField();
    Selector &bundleSizeSelector();
    Selector &formatSelector();
    // Rows 1 to 10.
    Selector &destinationSelector(int row);
    TextField &quantityField(int row);
    TextField &totalField();
    TextField &differenceField();
    QWidget &destinationsPanel();
    QPushButton &modeButton();
    QPushButton &zeroButton();
    QPushButton &exitButton();
    QPushButton &listButton();
    QPushButton &rowsResetButton();
    CheckMenuItem &com1Item();
    CheckMenuItem &com2Item();
    CheckMenuItem &keepLastRunItem();
    QAction &exitItem();
    QAction &journalItem();
    QAction &helpItem();
    QAction &aboutItem();
    QDialog &aboutBox();
    QDialog &destinationsDialog();

    // The run's figures the main window shows: a count set here is shown as the counter's.
    RunModel &runModel();

    // Presses the mode button with a click, as the operator does.
    void clickMode();
    // Sends device bytes and waits until the count field reads `count` (or five seconds pass).
    bool sendUntilCount(const QByteArray &bytes, const QString &count);

private:
    template <typename T>
    T &find(const char *objectName);

    QTemporaryDir m_temporaryHome;
    QString m_home;
    DataFolder m_dataFolder;
    RecordedErrors m_errors;
    std::unique_ptr<PseudoTerminal> m_device;
    std::unique_ptr<Program> m_program;
};

} // namespace dravo
