// Renders every window of the program to PNG files, headless, for the README and reviews.
#include "app/Program.h"
#include "ui/AboutUnit.h"
#include "ui/ArrowUnit.h"

#include <QApplication>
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
    MainSetup setup;
    setup.dataFolder = home.filePath(QStringLiteral("kestrova"));
    setup.ports.dataFolder = setup.dataFolder;
    Program program(setup);

    const struct
    {
        QWidget *window;
        const char *file;
    } windows[] = {
        {program.Form1.get(), "main-window.png"},
        {program.Form2, "about-box.png"},
        {program.Form3, "destinations-dialog.png"},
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
