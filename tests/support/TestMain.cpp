#ifdef DRAVO_TEST_WIDGETS
#include "controls/ErrorReport.h"

#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

#include <gtest/gtest.h>

#ifdef Q_OS_WIN
#include <cstdio>
#include <cstdlib>
#endif

int main(int argc, char **argv)
{
    // Tests never need a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication application(argc, argv);
#ifdef DRAVO_TEST_WIDGETS
    dravo::installErrorBox();
#endif
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
#ifdef Q_OS_WIN
    // As the program does on Windows: the C++ runtime's own end of process may wait for
    // ever on a lock of the threads library once the journal's threads have used a server.
    std::fflush(nullptr);
    std::_Exit(result);
#else
    return result;
#endif
}
