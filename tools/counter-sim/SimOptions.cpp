/*
 * Reads the simulator's command line into a SimOptions. The parser first settles which options
 * were given, then each value is checked and stored; an option left out keeps the default that
 * SimOptions starts with. A bad value does not return to the caller: failUsage prints the reason
 * and ends the program, so a returned SimOptions has passed the checks here.
 */
#include "SimOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <limits>

namespace dravo {

namespace {

// Ends the process, so callers need no path for a refused value. The message is passed as an
// argument and not as the format, since it can quote user text with per cent signs.
[[noreturn]] void failUsage(const QString &message)
{
    std::fprintf(stderr, "dravo-counter-sim: %s\nTry --help.\n", qPrintable(message));
    std::exit(2);
}

// Call it after parser.process(), and for options that were given: an absent option without a
// default has an empty value, which is refused as no number. If an option is repeated, the last
// value counts.
qint64 wholeNumber(const QCommandLineParser &parser, const QCommandLineOption &option, qint64 minimum)
{
    bool ok = false;
    const qint64 value = parser.value(option).toLongLong(&ok);
    // A number too large for 64 bits also clears ok. The user's text is filled in last, so a "%1"
    // inside it is not taken for a place marker.
    if (!ok || value < minimum)
        failUsage(QStringLiteral("--%1 needs a whole number of at least %2, not \"%3\"")
                      .arg(option.names().constFirst())
                      .arg(minimum)
                      .arg(parser.value(option)));
    return value;
}

// For the options counted in messages. 0 means the option was not given; it cannot be typed, since
// the minimum is 1, so "--split-every 0" is a usage error.
int everyCount(const QCommandLineParser &parser, const QCommandLineOption &option)
{
    if (!parser.isSet(option))
        return 0;
    const qint64 value = wholeNumber(parser, option, 1);
    // Checked before the cast to int, which would otherwise change the value: 2147483648 is
    // refused.
    if (value > std::numeric_limits<int>::max())
        failUsage(QStringLiteral("--%1 is too large").arg(option.names().constFirst()));
    return int(value);
}

} // namespace

SimOptions parseSimOptions(const QCoreApplication &app)
{
    // Comes before the option descriptions because the help texts for speed and units quote its
    // defaults.
    SimOptions options;
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Acts as the press counter: sends \"ME<length>\\r\" and \"EX<copies>\\r\" at 9600 bit/s pace.\n"
        "Opens a new pseudo-terminal (or --device) and prints its path as the first line;\n"
        "on a pseudo-terminal nothing is sent until a reader opens it."));
    parser.addHelpOption();

    const QCommandLineOption device(QStringLiteral("device"),
                                    QStringLiteral("Send on this serial device (9600 8N1 raw) instead of a new pseudo-terminal."),
                                    QStringLiteral("path"));
    const QCommandLineOption speed(QStringLiteral("speed"),
                                   QStringLiteral("Press speed in copies per hour (default %1).").arg(options.copiesPerHour),
                                   QStringLiteral("copies-per-hour"));
    const QCommandLineOption unitsPerCopy(QStringLiteral("units-per-copy"),
                                          QStringLiteral("Length units counted per copy (default %1).").arg(options.unitsPerCopy),
                                          QStringLiteral("units"));
    const QCommandLineOption start(QStringLiteral("start"),
                                   QStringLiteral("Copies counted before the first one sent (default 0)."),
                                   QStringLiteral("copies"));
    const QCommandLineOption count(QStringLiteral("count"),
                                   QStringLiteral("Stop after this many copies (default: run until stopped)."),
                                   QStringLiteral("copies"));
    const QCommandLineOption burst(QStringLiteral("burst"),
                                   QStringLiteral("No pacing: send as fast as the line takes it."));
    const QCommandLineOption garbageEvery(QStringLiteral("garbage-every"),
                                          QStringLiteral("Send a line of garbage bytes after every N messages."),
                                          QStringLiteral("N"));
    const QCommandLineOption splitEvery(QStringLiteral("split-every"),
                                        QStringLiteral("Send every N-th message in two writes with a short pause."),
                                        QStringLiteral("N"));
    const QCommandLineOption noTerminator(QStringLiteral("no-terminator"),
                                          QStringLiteral("Omit the carriage return; messages are kept over 50 ms apart instead."));
    const QCommandLineOption hangupAfter(QStringLiteral("hangup-after"),
                                         QStringLiteral("Close the line after N messages (and stop, unless --reopen)."),
                                         QStringLiteral("N"));
    const QCommandLineOption restartAfter(QStringLiteral("restart-after"),
                                          QStringLiteral("After N copies the counter starts again from zero, as a reset device does."),
                                          QStringLiteral("N"));
    const QCommandLineOption reopen(QStringLiteral("reopen"),
                                    QStringLiteral("After each hangup open a new line, print its path and go on."));
    const QCommandLineOption hold(QStringLiteral("hold"),
                                  QStringLiteral("After the last copy keep the line open until stopped."));
    // An option missing from this list would be reported as unknown by process(), even though it
    // is declared above.
    parser.addOptions({device, speed, unitsPerCopy, start, count, burst, garbageEvery, splitEvery,
                       noTerminator, hangupAfter, restartAfter, reopen, hold});
    // Does not return for --help, an unknown option or a missing value: Qt prints its text and
    // ends the program. Values can be read only after this call.
    parser.process(app);

    // process() accepts positional arguments, so a device path typed without --device has to be
    // refused here.
    if (!parser.positionalArguments().isEmpty())
        failUsage(QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().constFirst()));

    // Empty when not given, which CounterLine::open() takes as the wish for a new pseudo-terminal.
    options.devicePath = parser.value(device);
    if (parser.isSet(speed))
        options.copiesPerHour = wholeNumber(parser, speed, 1);
    if (parser.isSet(unitsPerCopy)) {
        bool ok = false;
        // Reads with a decimal point whatever the locale: "2.5" passes, "2,5" does not.
        options.unitsPerCopy = parser.value(unitsPerCopy).toDouble(&ok);
        // The negated comparison also refuses "nan", for which a plain "<= 0" would be false.
        if (!ok || !(options.unitsPerCopy > 0))
            failUsage(QStringLiteral("--units-per-copy needs a positive number, not \"%1\"").arg(parser.value(unitsPerCopy)));
    }
    // Zero is allowed, as it is the documented default.
    if (parser.isSet(start))
        options.startCount = wholeNumber(parser, start, 0);
    // Assigned only when given, so that the default, running until stopped, stays distinct from a
    // count typed in.
    if (parser.isSet(count))
        options.copyCount = wholeNumber(parser, count, 0);
    options.burst = parser.isSet(burst);
    options.garbageEvery = everyCount(parser, garbageEvery);
    options.splitEvery = everyCount(parser, splitEvery);
    options.noTerminator = parser.isSet(noTerminator);
    options.hangupAfter = everyCount(parser, hangupAfter);
    if (parser.isSet(restartAfter))
        options.restartAfter = wholeNumber(parser, restartAfter, 1);
    options.reopen = parser.isSet(reopen);
    options.hold = parser.isSet(hold);
    // Reopening happens after a hangup, so without --hangup-after it would have no effect. This is
    // the one pair of options checked against each other.
    if (options.reopen && options.hangupAfter == 0)
        failUsage(QStringLiteral("--reopen needs --hangup-after"));
    return options;
}

} // namespace dravo
