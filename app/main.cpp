#include "app/Program.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    int exitCode = 0;
    {
        Program program(installedSetup());
        program.show();
        exitCode = application.exec();
        program.finish();
    }
    endNowIfThreadsLeftRunning(exitCode);
    return exitCode;
}
