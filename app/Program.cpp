#include "app/Program.h"

#include "journal/WorkerThread.h"
#include "ui/ProgramStyle.h"

#include <cstdio>
#include <cstdlib>

namespace {

std::unique_ptr<MainWindow> createMainWindow(const MainWindowSetup &setup)
{
    // Before the first widget, so no widget ever asks the plain style for a picture.
    ProgramStyle::apply();
    return std::make_unique<MainWindow>(setup);
}

} // namespace

Program::Program(const MainWindowSetup &setup) : m_mainWindow(createMainWindow(setup))
{
    m_mainWindow->createDialogs();
}

Program::~Program() = default;

void Program::show()
{
    m_mainWindow->show();
}

void Program::finish()
{
    m_mainWindow->runCloseSequence();
}

MainWindowSetup installedSetup()
{
    const DataFolder folder = DataFolder::installed();
    PortDevices ports;
    ports.com1Link = folder.portLink(1);
    ports.com2Link = folder.portLink(2);
    return {folder, ports};
}

void endNowIfThreadsLeftRunning(int exitCode)
{
    if (!WorkerThread::anyLeftRunning())
        return;
    std::fflush(nullptr);
    std::_Exit(exitCode);
}
