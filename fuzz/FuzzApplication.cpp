#include "fuzz/FuzzApplication.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace dravo {

void startFuzzApplication(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: the static harnesses close their windows at exit and still need it.
    static QApplication *const application = new QApplication(*argc, *argv);
    Q_UNUSED(application);
    // Qt Sql's own statics (its driver loader, its empty query) are made before the static
    // harnesses, so they are still there when the harnesses close their journals at exit: the
    // journal opens only after the window is up, and statics made then would go first.
    QSqlDatabase::drivers();
    QSqlQuery{};
}

void abortOnProblem(const QString &problem)
{
    if (problem.isEmpty())
        return;
    std::fprintf(stderr, "dravo fuzz: %s\n", qPrintable(problem));
    std::abort();
}

} // namespace dravo
