#pragma once

#include "operator/MainWindow.h"

#include <QTranslator>

#include <memory>

namespace dravo {

// The program body: the main window (running the start-up sequence), then the about box
// and the destinations dialog, in that order; the close sequence once the event loop has
// ended. The program and the tests build it the same way.
class Program
{
public:
    explicit Program(const MainWindowSetup &setup);
    ~Program();

    MainWindow &mainWindow() { return *m_mainWindow; }
    void show();
    // A second start on the same data folder asked for this program: its window comes to the front.
    void bringToFront();
    // After the event loop: closes the port and writes the last parameters, once.
    void finish();

private:
    QTranslator m_qtTexts;
    std::unique_ptr<MainWindow> m_mainWindow;
};

// Where the program's data and ports are on this machine.
MainWindowSetup installedSetup();

// Once the program has finished and been destroyed: a thread still busy with a network
// peer (a shared journal's server that hangs) may neither hold the process nor meet the
// static destructors, so the process ends here and now, its output flushed. On Windows it
// always does: there the C++ runtime's own end of process was seen to wait for ever on a
// lock of the threads library after the journal's threads had used the server. Returns on
// Linux when no such thread is left.
void endProcessAfterClose(int exitCode);

// The board of every press alone, for the manager's computer: the server from journal.ini
// in the data folder. Returns the exit code; 1 when no server is named there, said on the
// terminal and in a box.
int runBoardAlone();

} // namespace dravo
