#include "app/Program.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    Program program(installedSetup());
    program.show();
    const int exitCode = application.exec();
    program.finish();
    return exitCode;
}
