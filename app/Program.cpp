#include "app/Program.h"

Program::Program(const MainWindowSetup &setup) : m_mainWindow(std::make_unique<MainWindow>(setup))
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
