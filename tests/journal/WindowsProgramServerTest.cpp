// The Windows program counting on COM1 with journal.ini naming a server over TLS: the
// session is on the server while it runs, and as it ended once the operator stops.
#include "controls/TextField.h"
#include "journal/LinuxSideServer.h"
#include "journal/SharedJournal.h"
#include "journal/WorkerThread.h"
#include "operator/StatusLine.h"
#include "support/QtPrinters.h"
#include "testkit/ProgramHarness.h"

#include <QTest>
#include <gtest/gtest.h>

namespace dravo {

namespace {

const QString press = QStringLiteral("Ротация 7");

// The press's newest session as a board reads it from the server: its end and its count.
QStringList newestSession(SharedJournal &server)
{
    try {
        for (const SharedJournal::PressNow &now : server.pressesNow()) {
            if (now.session.press == press)
                return {sessionEndKey(now.session.end), now.session.countAtEnd};
        }
        return {};
    } catch (const std::exception &e) {
        return {QString::fromUtf8(e.what())};
    }
}

} // namespace

TEST(WindowsProgramServer, ACountedSessionIsOnTheServerWhileItRunsAndAsItEnded)
{
    const LinuxSideServer testServer;
    if (!testServer.available())
        GTEST_SKIP() << LinuxSideServer::whyUnavailable();
    ProgramHarness app;
    app.writeDataFile(QStringLiteral("journal.ini"), testServer.journalSettingsText(press));
    PseudoTerminal &device = app.linkCom1ToDevice();
    app.start();
    app.clickMode();
    device.write("EX150\r");
    device.write("EX480\r");
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.countField().text() == "480"; }, 5000));

    SharedJournal server(testServer.settings(), press);
    // An open session is written at least every five seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return newestSession(server) == QStringList{"open", "480"}; }, 15000))
        << newestSession(server).join(u' ').toStdString() << "; status line: " << app.statusLine().lastMessage().toStdString();

    app.clickMode();
    EXPECT_TRUE(QTest::qWaitFor([&] { return newestSession(server) == QStringList{"operator", "480"}; }, 15000))
        << newestSession(server).join(u' ').toStdString();
    EXPECT_EQ(app.errorBoxes(), QStringList());
    // The close waits only so long for the journal's threads; the test process waits for
    // them, so that it does not end under a thread still at work.
    app.stop();
    EXPECT_TRUE(QTest::qWaitFor([] { return !WorkerThread::anyLeftRunning(); }, 10000));
}

} // namespace dravo
