#include "fuzz/FuzzApplication.h"

#include <QApplication>
#include <QString>

#include <cstdio>
#include <cstdlib>

void startFuzzApplication(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: the static harnesses close their windows at exit and still need it.
    static QApplication *const application = new QApplication(*argc, *argv);
    Q_UNUSED(application);
}

void abortOnProblem(const QString &problem)
{
    if (problem.isEmpty())
        return;
    std::fprintf(stderr, "dravo fuzz: %s\n", qPrintable(problem));
    std::abort();
}
