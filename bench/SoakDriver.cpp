// A long run through the counter simulator's pseudo-terminal with line faults mixed in:
// garbage lines, messages split in two, hang-ups with a new line opened each time, and the
// counter starting again from zero once. The program stays in Counting mode; after each
// hang-up COM1 is pointed at the new line, as a replugged adapter's stable name would be,
// and the program opens it again by itself.
// Exits 0 only when nothing crashed, the count shown equals the last count sent, the
// counter's new start was told once, no error box opened, every copy was counted once in
// the records, and resident memory grew by less than 1 MB between the first and the last
// 100,000 messages. When a PostgreSQL server can be made, the shared journal is
// on and its server goes away for part of the run (see ServerOutage).

#include "bench/Resident.h"
#include "bench/ServerOutage.h"
#include "controls/TextField.h"
#include "counting/CounterChannel.h"
#include "journal/JournalDatabase.h"
#include "operator/StatusLine.h"
#include "testkit/ProgramHarness.h"
#include "textconv/Exception.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QProcess>
#include <QTimer>

#include <cstdio>

using namespace dravo;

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

// The press's own journal after the run: one record for each line the program counted on,
// all of them ended, the last count the count sent, each timeline ending at its record, and
// the copies the records counted adding up to the copies sent.
bool journalAgrees(const QString &journalFile, const QDateTime &soakBegan, qint64 copies, qint64 lastCount, int sessions)
{
    JournalDatabase journal(journalFile);
    QList<RunRecord> records;
    QStringList problems;
    try {
        if (!journal.openForReading())
            problems << QStringLiteral("no journal");
        else
            for (const RunRecord &listed : journal.runsStartedBetween(soakBegan, soakBegan.addDays(1)))
                records << journal.record(listed.id);
    } catch (const Exception &e) {
        problems << e.message();
    }
    if (records.size() != sessions)
        problems << QStringLiteral("%1 records for %2 sessions").arg(records.size()).arg(sessions);
    for (const RunRecord &record : records) {
        if (record.end == SessionEnd::Open)
            problems << QStringLiteral("a record left open");
        const QList<CountSample> samples = journal.samplesOf(record.id);
        if (samples.isEmpty() || QString::number(samples.last().count) != record.countAtEnd)
            problems << QStringLiteral("a timeline that ends elsewhere than its record (%1)").arg(record.countAtEnd);
    }
    if (!records.isEmpty() && records.last().countAtEnd != QString::number(lastCount))
        problems << QStringLiteral("last count %1").arg(records.last().countAtEnd);
    // Every copy counted once, though the sessions begin where the last one stopped.
    qint64 counted = 0;
    for (const RunRecord &record : records)
        counted += record.countedCopies;
    if (counted != copies)
        problems << QStringLiteral("%1 copies counted in all").arg(counted);
    std::printf("  journal: %lld records, last count %s: %s\n", qint64(records.size()),
                records.isEmpty() ? "-" : qPrintable(records.last().countAtEnd),
                problems.isEmpty() ? "ok" : qPrintable(QStringLiteral("FAILED (%1)").arg(problems.join(QStringLiteral("; ")))));
    return problems.isEmpty();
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
    // The counter starts again from zero once, between the hang-ups: the last count it sends
    // is what it counted since, while every copy still counts once in the records.
    const qint64 restartAfter = std::max<qint64>(copies * 7 / 10, 1);
    const qint64 lastCount = copies - restartAfter;
    // A line hung up after the last message is not opened again.
    const qint64 expectedReopens = (options.messages - 1) / hangupAfter;

    ProgramHarness app;
    ServerOutage outage(app);
    QProcess simulator;
    simulator.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    simulator.start(options.simulator,
                    {QStringLiteral("--burst"), QStringLiteral("--count"), QString::number(copies),
                     QStringLiteral("--garbage-every"), QStringLiteral("997"),
                     QStringLiteral("--split-every"), QStringLiteral("1009"),
                     QStringLiteral("--hangup-after"), QString::number(hangupAfter), QStringLiteral("--reopen"),
                     QStringLiteral("--restart-after"), QString::number(restartAfter)});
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
    // Once the hang-up shows, COM1 leads to the new line, as a replugged adapter's stable
    // name does; the program opens it again by itself.
    QTimer reopenWatch;
    bool wasOpen = true;
    QObject::connect(&reopenWatch, &QTimer::timeout, [&] {
        const bool open = app.port().isOpen();
        if (open && !wasOpen)
            ++reopens;
        wasOpen = open;
        if (open || pendingLines.isEmpty())
            return;
        // Another message (the shared journal's server away) may have followed the hang-up's.
        int hangupsShown = 0;
        for (const StatusLine::Entry &entry : app.statusLine().lastMessages())
            hangupsShown += entry.message.contains(QStringLiteral("потеряна"));
        if (hangupsShown > reopens)
            app.linkPort(1, pendingLines.takeFirst());
    });
    reopenWatch.start(5);

    qint64 firstWindowKb = -1;
    qint64 lastShown = 0;
    QObject::connect(&app.countField(), &TextField::changed, [&] {
        lastShown = app.countField().text().toLongLong();
        if (firstWindowKb < 0 && 2 * lastShown >= windowMessages)
            firstWindowKb = residentKilobytes();
        if (lastShown == lastCount && simulator.state() == QProcess::NotRunning)
            application.quit();
    });
    QObject::connect(&simulator, &QProcess::finished, [&] {
        if (lastShown == lastCount)
            application.quit();
    });
    QObject::connect(&app.countField(), &TextField::changed,
                     [&] { outage.countShown(app.countField().text().toLongLong(), copies); });
    // Also ends a run that stalls, so its figures are still printed.
    QTimer::singleShot(std::chrono::minutes(30), &application, &QApplication::quit);

    const auto begin = std::chrono::steady_clock::now();
    const QDateTime soakBegan = QDateTime::currentDateTime().addSecs(-5);
    application.exec();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - begin;
    const qint64 lastWindowKb = residentKilobytes();
    if (simulator.state() != QProcess::NotRunning) {
        simulator.terminate();
        simulator.waitForFinished();
    }

    const QString countShown = app.countField().text();
    const bool countRight = countShown == QString::number(lastCount);
    const QString restarted = QStringLiteral("Счетчик начал заново: %1 → 1").arg(restartAfter);
    qint64 restartsTold = 0;
    for (const StatusLine::Entry &entry : app.statusLine().lastMessages())
        restartsTold += entry.message == restarted ? entry.repeats : 0;
    const bool restartTold = restartsTold == 1;
    const bool noErrorBox = app.errorBoxes().isEmpty();
    // Every hang-up was shown before its new line was taken up.
    const bool hangupsSeen = reopens > 0 && reopens == expectedReopens;
    const qint64 growthKb = lastWindowKb - firstWindowKb;
    const bool memoryHeld = firstWindowKb > 0 && growthKb < allowedGrowthKb;
    std::printf("soak: %lld messages in %.1f s (%.0f messages/s), %d re-opens\n", options.messages, elapsed.count(),
                options.messages / elapsed.count(), reopens);
    std::printf("  count shown %s, last sent %lld: %s\n", qPrintable(countShown), lastCount, countRight ? "ok" : "FAILED");
    std::printf("  the counter starting again after %lld told once: %s\n", restartAfter, restartTold ? "ok" : "FAILED");
    std::printf("  error boxes %lld: %s\n", qint64(app.errorBoxes().size()), noErrorBox ? "ok" : "FAILED");
    for (const QString &message : app.errorBoxes())
        std::printf("    %s\n", qPrintable(message));
    std::printf("  hang-ups shown, then the new line opened by the program itself: %d of %lld: %s\n", reopens, expectedReopens,
                hangupsSeen ? "ok" : "FAILED");
    std::printf("  resident memory %lld kB after the first %lld messages, %lld kB at the end, growth %lld kB: %s\n",
                firstWindowKb, windowMessages, lastWindowKb, growthKb, memoryHeld ? "ok" : "FAILED");
    const bool journalArrived = outage.finish();
    app.stop();
    const bool journalRight = journalAgrees(app.dataFolder().journalFile(), soakBegan, copies, lastCount, reopens + 1);
    std::fflush(stdout);
    return countRight && restartTold && noErrorBox && hangupsSeen && memoryHeld && journalArrived && journalRight ? 0 : 1;
}
