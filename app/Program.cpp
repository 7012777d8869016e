#include "app/Program.h"

#include "app/CommandLine.h"
#include "app/QtTranslations.h"
#include "board/BoardWindow.h"
#include "controls/Fonts.h"
#include "controls/Pictures.h"
#include "controls/ProgramStyle.h"
#include "controls/WindowPlacement.h"
#include "journal/JournalSettings.h"
#include "journal/WorkerThread.h"
#include "textconv/Wording.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QSysInfo>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace dravo {

namespace {

// The same for the counting window and for the board alone: the style, the faces, the icon,
// and every window on the screen.
void applyProgramLooks()
{
    // Before the first widget, so no widget ever asks the plain style for a picture.
    ProgramStyle::apply();
#ifdef Q_OS_WIN
    // Menus, message boxes and tooltips too: Windows' faces for them need not exist where
    // the program runs, and would not match the windows. After the style, which could bring
    // its own.
    QApplication::setFont(windowFont(13));
#endif
    QApplication::setWindowIcon(programIcon());
    if (!qApp->findChild<WindowsOnScreen *>())
        qApp->installEventFilter(new WindowsOnScreen(qApp));
}

std::unique_ptr<MainWindow> createMainWindow(const MainWindowSetup &setup)
{
    applyProgramLooks();
    return std::make_unique<MainWindow>(setup);
}

} // namespace

namespace {

QTranslator &installed(QTranslator &translator)
{
    if (loadQtTranslations(translator))
        QCoreApplication::installTranslator(&translator);
    return translator;
}

} // namespace

Program::Program(const MainWindowSetup &setup) : m_mainWindow((installed(m_qtTexts), createMainWindow(setup)))
{
}

Program::~Program() = default;

// The dialogs follow the window at once, in their order, once it is on the screen: the
// window does not wait for them to appear.
void Program::show()
{
    m_mainWindow->show();
    QTimer::singleShot(0, m_mainWindow.get(), [window = m_mainWindow.get()] { window->createDialogs(); });
}

void Program::bringToFront()
{
    if (m_mainWindow->isMinimized())
        m_mainWindow->showNormal();
    m_mainWindow->show();
    m_mainWindow->raise();
    m_mainWindow->activateWindow();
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
    ports.mappingFile = folder.portMappingFile();
    return {folder, ports};
}

int runBoardAlone()
{
    applyProgramLooks();
    const DataFolder folder = DataFolder::installed();
    const JournalSettings settings =
        readJournalSettings(folder.journalSettingsFile(), QSysInfo::machineHostName(), JournalReader::Board);
    if (!settings.server) {
        const QString message = wording("Program", "Табло: в %1 не назван сервер общего журнала%2")
                                    .arg(folder.journalSettingsFile(),
                                         settings.problem.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(settings.problem));
        printOnTerminal(message + u'\n');
        QMessageBox::critical(nullptr, QStringLiteral("dravo"), message);
        return 1;
    }
    int exitCode = 0;
    {
        BoardWindow board(settings.server);
        board.show();
        exitCode = QApplication::exec();
    }
    endProcessAfterClose(exitCode);
    return exitCode;
}

void endProcessAfterClose(int exitCode)
{
#ifndef Q_OS_WIN
    if (!WorkerThread::anyLeftRunning())
        return;
#endif
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

} // namespace dravo
