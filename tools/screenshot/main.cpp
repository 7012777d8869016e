// Renders every window of the program to PNG files, headless, for the README and reviews:
// the windows at a first start, and the main window at the end of a counted job.
#include "app/Program.h"
#include "controls/Selector.h"
#include "controls/TextField.h"
#include "testkit/PseudoTerminal.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>

namespace {

MainWindowSetup setupIn(const QTemporaryDir &home)
{
    const DataFolder dataFolder(home.filePath(QStringLiteral("kestrova")));
    PortDevices ports;
    ports.com1Link = dataFolder.portLink(1);
    ports.com2Link = dataFolder.portLink(2);
    return {dataFolder, ports};
}

bool save(QWidget &window, const QString &folder, const char *file)
{
    window.show();
    QApplication::processEvents();
    const QString path = QDir(folder).filePath(QString::fromLatin1(file));
    if (!window.grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    window.hide();
    return true;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

template <typename T>
T &control(QWidget &window, const char *name)
{
    return *window.findChild<T *>(QLatin1String(name));
}

TextField &field(QWidget &window, const char *name)
{
    return *TextField::of(window.findChild<QLineEdit *>(QLatin1String(name)));
}

// A run of 1000 shared out to three destinations of 300, counted to 995 on COM1.
bool saveCountedJob(const QString &folder)
{
    QTemporaryDir home;
    const MainWindowSetup setup = setupIn(home);
    QDir().mkpath(setup.dataFolder.path());
    writeFile(setup.dataFolder.lastParamsFile(), "-1\r\n1000\r\n1\r\n-1\r\n0\r\n1\r\n");
    writeFile(setup.dataFolder.destinationsFile(), "\xD6\xC5\xCD\xD2\xD0\r\n\xD1\xC5\xC2\xC5\xD0\r\n\xDE\xC3\r\n");
    PseudoTerminal counter;
    QFile::link(counter.slavePath(), setup.dataFolder.portLink(1));

    Program program(setup);
    QWidget &window = program.mainWindow();
    const char *rows[][2] = {{"ComboBox3", "Edit8"}, {"ComboBox4", "Edit11"}, {"ComboBox5", "Edit12"}};
    for (int row = 0; row < 3; ++row) {
        auto &selector = control<Selector>(window, rows[row][0]);
        selector.choose(row);
        emit selector.chosen();
        field(window, rows[row][1]).write(QStringLiteral("300"));
    }
    program.show();
    control<QPushButton>(window, "BitBtn1").click();
    counter.write("ME1538\rEX995\r");
    const QDeadlineTimer deadline(5000);
    while (field(window, "Edit2").text() != QLatin1String("995") && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    control<QPushButton>(window, "BitBtn2").setFocus();
    const bool saved = save(window, folder, "main-window-counting.png");
    program.finish();
    return saved;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QString outputFolder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(outputFolder);

    {
        // A fresh data folder, so the pictures show a first start.
        QTemporaryDir home;
        Program program(setupIn(home));
        MainWindow &mainWindow = program.mainWindow();
        if (!save(mainWindow, outputFolder, "main-window.png")
            || !save(*mainWindow.findChild<QDialog *>(QStringLiteral("Form2")), outputFolder, "about-box.png")
            || !save(*mainWindow.findChild<QDialog *>(QStringLiteral("Form3")), outputFolder, "destinations-dialog.png"))
            return 1;
    }
    return saveCountedJob(outputFolder) ? 0 : 1;
}
