// A long run through the counter simulator's pseudo-terminal with line faults mixed in:
// garbage lines, messages split in two, hang-ups with a new line opened each time. The
// program stays in Counting mode, and after each hang-up the operator's way back is
// followed: COM1 is pointed at the new line and the mode button pressed twice.
// Exits 0 only when nothing crashed, the count shown equals the last count sent, no error
// left the status line, and resident memory grew by less than 1 MB between the first and
// the last 100,000 messages. When a PostgreSQL server can be made, the shared journal is
// on and its server goes away for part of the run (see ServerOutage).

#include "bench/Resident.h"
#include "bench/ServerOutage.h"
#include "controls/TextField.h"
#include "port/CounterPort.h"
#include "testkit/ProgramHarness.h"
#include "ui/StatusLine.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QProcess>
#include <QTimer>

#include <cstdio>

namespace {

constexpr qint64 windowMessages = 100'000;
constexpr qint64 allowedGrowthKb = 1024;

struct SoakOptions
{
    QString simulator;
    qint64 messages = 1'000'000;
};

SoakOptions parseOptions(const QApplication &application)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Counts a long faulty run through the counter simulator."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("simulator"), QStringLiteral("The dravo-counter-sim program."));
    const QCommandLineOption messages(QStringLiteral("messages"), QStringLiteral("Messages to send (even)."), QStringLiteral("n"));
    parser.addOption(messages);
    parser.process(application);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);
    SoakOptions options;
    options.simulator = parser.positionalArguments().constFirst();
    if (parser.isSet(messages))
        options.messages = parser.value(messages).toLongLong();
    return options;
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const SoakOptions options = parseOptions(application);
    const qint64 copies = options.messages / 2;
    const qint64 hangupAfter = std::max<qint64>(options.messages * 2 / 5, 2);

    ProgramHarness app;
    ServerOutage outage(app);
    QProcess simulator;
    simulator.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    simulator.start(options.simulator,
                    {QStringLiteral("--burst"), QStringLiteral("--count"), QString::number(copies),
                     QStringLiteral("--garbage-every"), QStringLiteral("997"),
                     QStringLiteral("--split-every"), QStringLiteral("1009"),
                     QStringLiteral("--hangup-after"), QString::number(hangupAfter), QStringLiteral("--reopen")});
    if (!simulator.waitForStarted() || !simulator.waitForReadyRead(10'000) || !simulator.canReadLine()) {
        std::fprintf(stderr, "dravo-soak: the simulator did not start: %s\n", qPrintable(simulator.errorString()));
        return 1;
    }
    app.linkPort(1, QString::fromLocal8Bit(simulator.readLine().trimmed()));
    app.start();
    app.clickMode();

    int reopens = 0;
    QStringList pendingLines;
    QObject::connect(&simulator, &QProcess::readyReadStandardOutput, [&] {
        while (simulator.canReadLine())
            pendingLines << QString::fromLocal8Bit(simulator.readLine().trimmed());
    });
    // A new line is taken up once the program has noticed the hang-up of the old one.
    QTimer reopenWatch;
    QObject::connect(&reopenWatch, &QTimer::timeout, [&] {
        if (pendingLines.isEmpty() || app.port().isOpen())
            return;
        app.linkPort(1, pendingLines.takeFirst());
        app.clickMode();
        app.clickMode();
        ++reopens;
    });
    reopenWatch.start(5);

    qint64 firstWindowKb = -1;
    qint64 lastShown = 0;
    QObject::connect(&app.countField(), &TextField::changed, [&] {
        lastShown = app.countField().text().toLongLong();
        if (firstWindowKb < 0 && 2 * lastShown >= windowMessages)
            firstWindowKb = residentKilobytes();
        if (lastShown == copies && simulator.state() == QProcess::NotRunning)
            application.quit();
    });
    QObject::connect(&simulator, &QProcess::finished, [&] {
        if (lastShown == copies)
            application.quit();
    });
    QObject::connect(&app.countField(), &TextField::changed,
                     [&] { outage.countShown(app.countField().text().toLongLong(), copies); });
    // Also ends a run that stalls, so its figures are still printed.
    QTimer::singleShot(std::chrono::minutes(30), &application, &QApplication::quit);

    const auto begin = std::chrono::steady_clock::now();
    application.exec();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - begin;
    const qint64 lastWindowKb = residentKilobytes();
    if (simulator.state() != QProcess::NotRunning) {
        simulator.terminate();
        simulator.waitForFinished();
    }

    const QString countShown = app.countField().text();
    const bool countRight = countShown == QString::number(copies);
    const bool noErrorBox = app.errorBoxes().isEmpty();
    const bool hangupsSeen = reopens > 0 && !app.statusLine().lastMessage().isEmpty();
    const qint64 growthKb = lastWindowKb - firstWindowKb;
    const bool memoryHeld = firstWindowKb > 0 && growthKb < allowedGrowthKb;
    std::printf("soak: %lld messages in %.1f s (%.0f messages/s), %d re-opens\n", options.messages, elapsed.count(),
                options.messages / elapsed.count(), reopens);
    std::printf("  count shown %s, last sent %lld: %s\n", qPrintable(countShown), copies, countRight ? "ok" : "FAILED");
    std::printf("  error boxes %lld: %s\n", qint64(app.errorBoxes().size()), noErrorBox ? "ok" : "FAILED");
    for (const QString &message : app.errorBoxes())
        std::printf("    %s\n", qPrintable(message));
    std::printf("  status line after hang-ups \"%s\": %s\n", qPrintable(app.statusLine().lastMessage()), hangupsSeen ? "ok" : "FAILED");
    std::printf("  resident memory %lld kB after the first %lld messages, %lld kB at the end, growth %lld kB: %s\n",
                firstWindowKb, windowMessages, lastWindowKb, growthKb, memoryHeld ? "ok" : "FAILED");
    const bool journalArrived = outage.finish();
    std::fflush(stdout);
    return countRight && noErrorBox && hangupsSeen && memoryHeld && journalArrived ? 0 : 1;
}
