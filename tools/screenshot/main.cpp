// Renders every window of the program to PNG files, headless, for the README and reviews.
#include "app/Program.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QString outputFolder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(outputFolder);

    // A fresh data folder, so the pictures show a first start.
    QTemporaryDir home;
    const DataFolder dataFolder(home.filePath(QStringLiteral("kestrova")));
    PortDevices ports;
    ports.com1Link = dataFolder.portLink(1);
    ports.com2Link = dataFolder.portLink(2);
    Program program({dataFolder, ports});
    MainWindow &mainWindow = program.mainWindow();

    const struct
    {
        QWidget *window;
        const char *file;
    } windows[] = {
        {&mainWindow, "main-window.png"},
        {mainWindow.findChild<QDialog *>(QStringLiteral("Form2")), "about-box.png"},
        {mainWindow.findChild<QDialog *>(QStringLiteral("Form3")), "destinations-dialog.png"},
    };
    for (const auto &w : windows) {
        w.window->show();
        QApplication::processEvents();
        const QString path = QDir(outputFolder).filePath(QString::fromLatin1(w.file));
        if (!w.window->grab().save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s\n", qPrintable(path));
        w.window->hide();
    }
    return 0;
}
