#include "app/CommandLine.h"
#include "app/Program.h"
#include "app/QtTranslations.h"
#include "app/StartConditions.h"
#include "controls/ErrorReport.h"
#include "storage/ProgramLock.h"

#include <QApplication>
#include <QLocale>

using namespace dravo;

int main(int argc, char *argv[])
{
    // The command line is answered in the program's language too.
    const ProgramLanguage language(QLocale::system());
    // Before the application, which would need a display.
    const CommandLine asked = readCommandLine(argc, argv, QStringLiteral(DRAVO_VERSION));
    if (asked.answered) {
        printOnTerminal(asked.answer);
        return 0;
    }
    if (!asked.refusal.isEmpty()) {
        printErrorOnTerminal(asked.refusal);
        return 2;
    }
    if (const QString noDisplay = missingDisplay(asked.platform); !noDisplay.isEmpty()) {
        printErrorOnTerminal(noDisplay);
        return 1;
    }
    // The board keeps nothing of its own; the counting window keeps everything there.
    const MainWindowSetup setup = installedSetup();
    if (const QString noFolder = asked.board ? QString() : missingDataFolder(setup.dataFolder); !noFolder.isEmpty()) {
        printErrorOnTerminal(noFolder);
        return 1;
    }
#ifdef Q_OS_WIN
    // The faces the windows use are built into the program. Windows' own font matching
    // takes a serif face for their bold; FreeType reads the files as it does on Linux.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "windows:fontengine=freetype");
#endif
    QApplication application(argc, argv);
    installErrorBox();
    if (asked.board)
        return runBoardAlone();
    int exitCode = 0;
    {
        // A second start on the same data folder shows the running program instead.
        ProgramLock lock(setup.dataFolder);
        if (!lock.acquire()) {
            lock.askHolderToShow();
            return 0;
        }
        Program program(setup);
        QObject::connect(&lock, &ProgramLock::showRequested, &application, [&program] { program.bringToFront(); });
        program.show();
        exitCode = application.exec();
        program.finish();
    }
    endProcessAfterClose(exitCode);
    return exitCode;
}
