#include "accounting/RunJobs.h"
#include "controls/Selector.h"
#include "controls/TextField.h"
#include "journal/JournalDatabase.h"
#include "operator/JobDialog.h"
#include "operator/StatusLine.h"
#include "storage/ProgramSettings.h"
#include "support/QtPrinters.h"
#include "testkit/ProgramHarness.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace dravo {

namespace {

// ЦЕНТР, СЕВЕР and ЮГ, in the file's Windows-1251.
const QByteArray destinationNames = "\xD6\xC5\xCD\xD2\xD0\r\n\xD1\xC5\xC2\xC5\xD0\r\n\xDE\xC3\r\n";

// A run of 1000 in bundles of 50 on format 84 (the list's defaults chosen by position).
void setUpJob(ProgramHarness &app)
{
    app.writeDataFile("arrow.ini", destinationNames);
    app.linkCom1ToDevice();
    app.start();
    app.runField().write("1000");
    app.destinationSelector(1).choose(0);
    app.quantityField(1).write("300");
    app.destinationSelector(2).setEnabled(true);
    app.destinationSelector(2).choose(2);
    app.quantityField(2).write("700");
}

QList<RunRecord> sessionsIn(const ProgramHarness &app)
{
    JournalDatabase journal(app.dataFolder().journalFile());
    if (!journal.openForReading())
        return {};
    const QDateTime now = QDateTime::currentDateTime();
    QList<RunRecord> sessions = journal.runsStartedBetween(now.addDays(-1), now.addDays(1));
    for (RunRecord &session : sessions)
        session = journal.record(session.id);
    return sessions;
}

// Counts a first session of the job to 350 and leaves it as `leave` does; `prepare` readies
// the data folder first.
template <typename Leave>
void countThenLeave(const QString &home, Leave leave, const std::function<void(ProgramHarness &)> &prepare = {})
{
    ProgramHarness app(home);
    if (prepare)
        prepare(app);
    setUpJob(app);
    app.clickMode();
    ASSERT_TRUE(app.sendUntilCount("ME2000\rEX350\r", "350"));
    leave(app);
}

} // namespace

// The program closed in the middle of a job: the next start offers it, and continuing it
// brings back the rows and figures, and the history shows one job counted once.
TEST(ContinueJob, AJobLeftAtCloseIsOfferedRestoredAndCountedOnAsOneJob)
{
    QTemporaryDir home;
    countThenLeave(home.path(), [](ProgramHarness &app) { app.stop(); });

    ProgramHarness next(home.path());
    next.linkCom1ToDevice();
    next.start();
    QAction &continueItem = next.menuItem("ContinueJobmenu");
    ASSERT_TRUE(QTest::qWaitFor([&] { return continueItem.isEnabled(); }, 5000));
    EXPECT_TRUE(next.statusLine().text().contains(QStringLiteral("Тираж не закончен: отсчитано 350 из 1000")))
        << next.statusLine().text().toStdString();
    next.destinationSelector(1).choose(-1);
    next.quantityField(1).write("0");

    continueItem.trigger();
    EXPECT_FALSE(continueItem.isEnabled());
    EXPECT_EQ(next.runField().text(), "1000");
    EXPECT_EQ(next.countField().text(), "350");
    EXPECT_EQ(next.remainingField().text(), "650");
    EXPECT_EQ(next.linearMetresField().text(), "774,72");
    EXPECT_EQ(next.destinationSelector(1).choice(), QStringLiteral("ЦЕНТР"));
    EXPECT_EQ(next.quantityField(1).text(), "300");
    EXPECT_EQ(next.destinationSelector(2).choice(), QStringLiteral("ЮГ"));
    EXPECT_TRUE(next.destinationSelector(2).isEnabled());
    EXPECT_EQ(next.quantityField(2).text(), "700");
    EXPECT_EQ(next.totalField().text(), "300") << "the first row done, as it was left";
    EXPECT_TRUE(next.errorBoxes().isEmpty()) << next.errorBoxes().join('\n').toStdString();

    next.clickMode();
    ASSERT_TRUE(next.sendUntilCount("EX400\r", "400"));
    EXPECT_EQ(next.totalField().text(), "300") << "the first row done once";
    next.stop();

    const QList<RunRecord> sessions = sessionsIn(next);
    ASSERT_EQ(sessions.size(), 2);
    const QList<RunJob> jobs = jobsOf(sessions);
    ASSERT_EQ(jobs.size(), 1) << "the continued session carries on the same job";
    EXPECT_EQ(jobs.first().counted.copies, 400);
}

// A job begun without continuing the earlier one is the new job: the earlier is no longer offered.
TEST(ContinueJob, IsNoLongerOfferedOnceCountingBegins)
{
    QTemporaryDir home;
    countThenLeave(home.path(), [](ProgramHarness &app) { app.stop(); });
    ProgramHarness next(home.path());
    next.linkCom1ToDevice();
    next.start();
    QAction &continueItem = next.menuItem("ContinueJobmenu");
    ASSERT_TRUE(QTest::qWaitFor([&] { return continueItem.isEnabled(); }, 5000));
    next.clickMode();
    EXPECT_FALSE(continueItem.isEnabled());
    next.clickMode();
    continueItem.trigger();
    EXPECT_EQ(next.countField().text(), "0") << "nothing restored";
}

// The shared journal's server out of reach at the start (named since the job began, so its
// session waits for it): its error shows after the offer, which stays until counting begins;
// the error stays while the server is away.
TEST(ContinueJob, TheOfferStaysBesideASharedJournalErrorUntilCountingBegins)
{
    QTemporaryDir home;
    const auto nameAServerOutOfReach = [&home](ProgramHarness &app) {
        const QString passwordFile = app.dataFolder().path() + QStringLiteral("/journal.password");
        app.writeDataFile("journal.password", "secret\n");
        QFile::setPermissions(passwordFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        app.writeDataFile("journal.ini", QStringLiteral("[server]\nhost=%1/no-server\ndatabase=dravo\nuser=press_one\n"
                                                        "password_file=%2\npress=Ротация 1\n")
                                             .arg(home.path(), passwordFile)
                                             .toUtf8());
    };
    countThenLeave(home.path(), [](ProgramHarness &app) { app.stop(); }, nameAServerOutOfReach);
    ProgramHarness next(home.path());
    next.linkCom1ToDevice();
    next.start();
    const StatusLine &line = next.statusLine();
    ASSERT_TRUE(QTest::qWaitFor([&] { return line.text().contains(QStringLiteral("Общий журнал")); }, 10000))
        << line.text().toStdString();
    EXPECT_TRUE(line.text().startsWith(QStringLiteral("Тираж не закончен: отсчитано 350 из 1000. Продолжить его: Файл → "
                                                      "Продолжить тираж")))
        << line.text().toStdString();
    EXPECT_TRUE(next.menuItem("ContinueJobmenu").isEnabled());

    next.clickMode();
    EXPECT_FALSE(line.text().contains(QStringLiteral("Тираж не закончен"))) << line.text().toStdString();
    EXPECT_TRUE(line.text().contains(QStringLiteral("Общий журнал"))) << line.text().toStdString();
}

// "Файл → Задание…": the name and order number go with every session of the job, are kept
// across starts, and come back with a continued job.
TEST(ContinueJob, TheJobsNameAndOrderNumberGoWithItsSessions)
{
    QTemporaryDir home;
    countThenLeave(home.path(), [](ProgramHarness &app) {
        QTimer::singleShot(0, [] {
            if (!QTest::qWaitFor([] { return qobject_cast<JobDialog *>(QApplication::activeModalWidget()); }, 5000))
                return;
            auto *dialog = qobject_cast<JobDialog *>(QApplication::activeModalWidget());
            dialog->findChild<QLineEdit *>(QStringLiteral("jobName"))->setText(QStringLiteral(" Вечерняя газета "));
            dialog->findChild<QLineEdit *>(QStringLiteral("orderNumber"))->setText(QStringLiteral("А-17"));
            dialog->accept();
        });
        app.menuItem("Jobmenu").trigger();
        app.stop();
    });
    {
        ProgramHarness next(home.path());
        next.start();
        next.stop();
        EXPECT_EQ(ProgramSettings(next.dataFolder().programSettingsFile()).job(),
                  (JobIdentity{QStringLiteral("Вечерняя газета"), QStringLiteral("А-17")}));
        ProgramSettings(next.dataFolder().programSettingsFile()).setJob({});
    }
    ProgramHarness last(home.path());
    last.linkCom1ToDevice();
    last.start();
    QAction &continueItem = last.menuItem("ContinueJobmenu");
    ASSERT_TRUE(QTest::qWaitFor([&] { return continueItem.isEnabled(); }, 5000));
    continueItem.trigger();
    last.clickMode();
    ASSERT_TRUE(last.sendUntilCount("EX360\r", "360"));
    last.stop();

    const QList<RunRecord> sessions = sessionsIn(last);
    ASSERT_EQ(sessions.size(), 2);
    for (const RunRecord &session : sessions) {
        EXPECT_EQ(session.jobName, QStringLiteral("Вечерняя газета"));
        EXPECT_EQ(session.orderNumber, QStringLiteral("А-17"));
    }
}

namespace {

// The question of a new job, when it is up.
QMessageBox *sameJobQuestion(ProgramHarness &app)
{
    auto *box = app.window().findChild<QMessageBox *>(QStringLiteral("SameJobQuestion"));
    return box && box->isVisible() ? box : nullptr;
}

QString shownJob(ProgramHarness &app)
{
    const auto *label = app.window().findChild<QLabel *>(QStringLiteral("JobLabel"));
    return label ? label->text() : QStringLiteral("(no JobLabel)");
}

} // namespace

// The job's name and order number stand in the main window. A new job (not going on from the
// last session) asks whether they still hold while counting goes on; "Нет" opens "Задание…".
// A session that goes on with the job asks nothing.
TEST(ContinueJob, TheJobIsShownAndANewJobAsksWhetherItStillHolds)
{
    ProgramHarness app;
    QDir().mkpath(app.dataFolder().path());
    ProgramSettings(app.dataFolder().programSettingsFile()).setJob({QStringLiteral("Вечерняя газета"), QStringLiteral("А-17")});
    setUpJob(app);
    EXPECT_EQ(shownJob(app), QStringLiteral("Задание: «Вечерняя газета», заказ А-17"));

    app.clickMode();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sameJobQuestion(app) != nullptr; }, 5000));
    EXPECT_EQ(sameJobQuestion(app)->text(), QStringLiteral("Задание «Вечерняя газета», заказ А-17 — то же?"));
    ASSERT_TRUE(app.sendUntilCount("EX100\r", "100")) << "counting goes on while the question waits";

    QTimer::singleShot(0, [] {
        if (!QTest::qWaitFor([] { return qobject_cast<JobDialog *>(QApplication::activeModalWidget()); }, 5000))
            return;
        auto *dialog = qobject_cast<JobDialog *>(QApplication::activeModalWidget());
        EXPECT_EQ(dialog->job(), JobIdentity{}) << "the new job starts empty";
        dialog->findChild<QLineEdit *>(QStringLiteral("jobName"))->setText(QStringLiteral("Утренняя газета"));
        dialog->findChild<QLineEdit *>(QStringLiteral("orderNumber"))->setText(QStringLiteral("Б-2"));
        dialog->accept();
    });
    QTest::mouseClick(sameJobQuestion(app)->button(QMessageBox::No), Qt::LeftButton);
    EXPECT_EQ(shownJob(app), QStringLiteral("Задание: «Утренняя газета», заказ Б-2"));
    ASSERT_TRUE(app.sendUntilCount("EX200\r", "200"));

    // Stopped and started again on the same count: the same job, nothing asked.
    app.clickMode();
    app.clickMode();
    ASSERT_TRUE(app.sendUntilCount("EX250\r", "250"));
    EXPECT_EQ(sameJobQuestion(app), nullptr);
    app.clickMode();

    // Zeroed: a new job, asked again; "Да" keeps it.
    QTest::mouseClick(&app.zeroButton(), Qt::LeftButton);
    app.clickMode();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sameJobQuestion(app) != nullptr; }, 5000));
    EXPECT_EQ(sameJobQuestion(app)->text(), QStringLiteral("Задание «Утренняя газета», заказ Б-2 — то же?"));
    QTest::mouseClick(sameJobQuestion(app)->button(QMessageBox::Yes), Qt::LeftButton);
    EXPECT_EQ(sameJobQuestion(app), nullptr);
    ASSERT_TRUE(app.sendUntilCount("EX30\r", "30"));
    app.stop();

    QStringList journalled;
    for (const RunRecord &session : sessionsIn(app))
        journalled << QStringLiteral("%1 %2 %3").arg(session.countAtEnd, session.jobName, session.orderNumber);
    journalled.sort();
    EXPECT_EQ(journalled, (QStringList{"200 Утренняя газета Б-2", "250 Утренняя газета Б-2", "30 Утренняя газета Б-2"}));
    EXPECT_TRUE(app.errorBoxes().isEmpty()) << app.errorBoxes().join('\n').toStdString();
}

} // namespace dravo
