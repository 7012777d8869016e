// The program counting on a pseudo-terminal in a home folder given as the argument, one copy
// every 20 ms, printing "<milliseconds since start> <count shown>" for each count shown, until
// it is killed.
#include "controls/TextField.h"
#include "counting/CounterChannel.h"
#include "testkit/ProgramHarness.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc < 2)
        return 2;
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
    int copies = 0;
    QTimer copy;
    QObject::connect(&copy, &QTimer::timeout, [&] { app.device().write("EX" + QByteArray::number(++copies) + "\r"); });
    copy.start(20);
    return application.exec();
}
