// The program counting on a pseudo-terminal in a home folder given as the argument, one copy
// every 20 ms from the count given as a second argument (1 without it), until it is killed or
// its window is closed. It prints "<ms> <count>" for each
// count shown, and takes commands on its standard input, one a line: "mode" presses the mode
// button (it then prints "counting <ms>" or "ready <ms>"), "quiet" stops the counter's
// messages (the line goes silent), "close" closes the window. It ends
// as the program does, without waiting for a thread left running.
#include "controls/TextField.h"
#include "counting/CounterChannel.h"
#include "testkit/ProgramHarness.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

using namespace dravo;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc < 2)
        return 2;
    int exitCode = 0;
    {
        ProgramHarness app(QString::fromLocal8Bit(argv[1]));
        app.linkCom1ToDevice();
        app.start();
        app.clickMode();
        if (!app.port().isOpen())
            return 1;
        QElapsedTimer clock;
        clock.start();
        QObject::connect(&app.countField(), &TextField::changed, [&] {
            std::printf("%lld %s\n", clock.elapsed(), qPrintable(app.countField().text()));
            std::fflush(stdout);
        });
        qint64 copies = argc > 2 ? QByteArray(argv[2]).toLongLong() - 1 : 0;
        QTimer copy;
        QObject::connect(&copy, &QTimer::timeout, [&] { app.device().write("EX" + QByteArray::number(++copies) + "\r"); });
        copy.start(20);

        QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
        QByteArray pending;
        QObject::connect(&commands, &QSocketNotifier::activated, [&] {
            char bytes[256];
            const ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
            if (got <= 0) {
                commands.setEnabled(false);
                return;
            }
            pending.append(bytes, got);
            qsizetype end;
            while ((end = pending.indexOf('\n')) >= 0) {
                const QByteArray command = pending.left(end);
                pending.remove(0, end + 1);
                if (command == "mode") {
                    app.clickMode();
                    std::printf("%s %lld\n", app.port().isOpen() ? "counting" : "ready", clock.elapsed());
                    std::fflush(stdout);
                } else if (command == "quiet") {
                    copy.stop();
                } else if (command == "close") {
                    app.window().close();
                }
            }
        });
        exitCode = application.exec();
        app.stop();
    }
    endProcessAfterClose(exitCode);
    return exitCode;
}
