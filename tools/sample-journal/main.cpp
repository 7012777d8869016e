// For the demo: a week of earlier runs in the journal file given, so its history has
// something to show; a journal that has any runs already is left as it is.
#include "journal/JournalDatabase.h"
#include "sample-journal/SampleWeek.h"
#include "textconv/Exception.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

using namespace dravo;

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Puts a sample week of runs into a journal that has none yet."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("journal"), QStringLiteral("The journal file (journal.sqlite)."));
    parser.process(application);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);
    const QString file = parser.positionalArguments().constFirst();
    const QDateTime now = QDateTime::currentDateTime();
    try {
        if (QFileInfo::exists(file)) {
            JournalDatabase journal(file);
            if (journal.openForReading() && !journal.runsStartedBetween(now.addYears(-10), now.addDays(1)).isEmpty())
                return 0;
        }
        writeSampleWeek(file, now);
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
