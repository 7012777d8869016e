/*
 * Runs the counter simulator from its command-line options, with the stop handlers installed
 * before the line opens.
 */
#include "SimOptions.h"
#include "Simulator.h"
#include "StopRequest.h"

#include <QCoreApplication>

using namespace dravo;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("dravo-counter-sim"));
    const SimOptions options = parseSimOptions(app);
    installStopHandlers();
    return Simulator(options).run();
}
