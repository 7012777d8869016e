#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QDir>
#include <gtest/gtest.h>

// --help and --version answer on the terminal and end at once: no display is asked for, no
// window opens, nothing is written to the data folder.
TEST(CommandLine, HelpAndVersionAnswerOnTheTerminalWithoutAWindow)
{
    const struct
    {
        const char *argument;
        const char *answerBegins;
    } cases[] = {
        {"--help", "Использование: dravo [--help | --version | --server-schema | --board]"},
        {"-h", "Использование: dravo [--help | --version | --server-schema | --board]"},
        {"--server-schema", "-- Таблицы общего журнала версии "},
        {"--version", "dravo " PROGRAM_VERSION "\n"},
        {"-v", "dravo " PROGRAM_VERSION "\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.argument);
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        // A display that is not there: starting the windows would fail.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(PROGRAM_PATH), {QString::fromLatin1(c.argument)});
        ASSERT_TRUE(program.waitForFinished(10'000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        const QString answer = QString::fromUtf8(program.readAllStandardOutput());
        EXPECT_TRUE(answer.startsWith(QString::fromUtf8(c.answerBegins))) << answer.toStdString();
        EXPECT_EQ(program.readAllStandardError(), QByteArray());
        EXPECT_FALSE(QDir(home.path()).exists(QStringLiteral("kestrova"))) << "the data folder was made";
    }
}

// Every tool answers --help with its usage and does nothing else: the sample-journal tool
// once took it for a file name and wrote a journal called "--help".
TEST(CommandLine, EveryToolAnswersHelpAndWritesNothing)
{
    for (const char *tool : {SAMPLE_JOURNAL_PATH, SCREENSHOT_PATH, ICONS_PATH, COUNTER_SIM_PATH}) {
        SCOPED_TRACE(tool);
        QTemporaryDir folder;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(folder.path());
        process.start(QString::fromLocal8Bit(tool), {QStringLiteral("--help")});
        ASSERT_TRUE(process.waitForFinished(10'000));
        EXPECT_EQ(process.exitCode(), 0);
        EXPECT_TRUE(process.readAllStandardOutput().toLower().contains("usage")) << "no usage told";
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }
}
