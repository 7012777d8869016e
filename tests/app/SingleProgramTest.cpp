/*
 * Starts the real program as child processes and checks that one data folder is served by one
 * running program. Each process gets the test's HOME and is ended when its guard object goes out
 * of scope, while the lock file tells which process id holds the folder. The single test runs
 * three starts in order: the first takes the lock, the second must end by itself, and the third
 * must take over after the first is killed.
 */
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

namespace dravo {

namespace {

// The program started for real, offscreen, in a home folder of the test's.
class Started
{
public:
    explicit Started(const QString &home)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(PROGRAM_PATH), {});
    }
    // A failed ASSERT leaves the test early, so the child is ended here. Waiting for its exit
    // matters too: the temporary home is declared before the processes and so is deleted after
    // them.
    ~Started()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }

    QProcess process;
};

// Only reads the lock file and never tries to take the lock. Returns 0 when there is no readable
// lock, which matches no started program.
qint64 lockHolder(const QString &lockFile)
{
    QLockFile lock(lockFile);
    qint64 pid = 0;
    QString host, application;
    return lock.getLockInfo(&pid, &host, &application) ? pid : 0;
}

} // namespace

// A second start on the same data folder shows the running program and ends; it writes
// nothing of its own. A lock left by a program that was killed is taken over.
TEST(SingleProgram, ASecondStartShowsTheRunningProgramAndAKilledOnesLockIsTakenOver)
{
    QTemporaryDir home;
    const QString folder = QDir(home.path()).filePath(QStringLiteral("kestrova"));
    const QString lockFile = QDir(folder).filePath(QStringLiteral("dravo.lock"));
    const QString showRequest = QDir(folder).filePath(QStringLiteral("dravo.show"));

    Started first(home.path());
    ASSERT_TRUE(QTest::qWaitFor([&] { return lockHolder(lockFile) == first.process.processId(); }, 10'000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(QDir(folder).filePath(QStringLiteral("lastparams.ini"))); }, 10'000));
    // Taken once the first program has written the file, so that a later time can be put down to
    // another write.
    const QDateTime paramsWritten = QFileInfo(QDir(folder).filePath(QStringLiteral("lastparams.ini"))).lastModified();

    Started second(home.path());
    ASSERT_TRUE(second.process.waitForFinished(10'000)) << "the second start kept running";
    EXPECT_EQ(second.process.exitCode(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(showRequest); }, 10'000))
        << "the running program did not take the request to show itself";
    EXPECT_EQ(first.process.state(), QProcess::Running);
    EXPECT_EQ(lockHolder(lockFile), first.process.processId());
    EXPECT_EQ(QFileInfo(QDir(folder).filePath(QStringLiteral("lastparams.ini"))).lastModified(), paramsWritten);

    ::kill(pid_t(first.process.processId()), SIGKILL);
    // SIGKILL leaves the program no chance to remove its lock file. Waiting also reaps the child,
    // as an unreaped process still has its id and could pass for a living holder.
    first.process.waitForFinished();
    Started afterCrash(home.path());
    EXPECT_TRUE(QTest::qWaitFor([&] { return lockHolder(lockFile) == afterCrash.process.processId(); }, 10'000))
        << "the killed program's lock was not taken over";
    EXPECT_EQ(afterCrash.process.state(), QProcess::Running);
}

} // namespace dravo
