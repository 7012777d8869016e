#include "app/Program.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    Program program(installedSetup());
    program.Form1->show();
    return application.exec();
}
