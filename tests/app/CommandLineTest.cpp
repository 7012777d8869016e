#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QDir>
#include <gtest/gtest.h>

namespace dravo {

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

namespace {

struct Ended
{
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

// The program run with the given home folder and arguments, the display and language
// variables removed first and then those the case gives.
Ended runProgram(const QString &home, const QStringList &arguments, const QList<QPair<QString, QString>> &variables)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    // No compositor's socket to be found by its usual name.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    for (const auto &[name, value] : variables)
        environment.insert(name, value);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(PROGRAM_PATH), arguments);
    if (!program.waitForFinished(10'000)) {
        program.kill();
        program.waitForFinished();
        return {};
    }
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1, program.readAllStandardOutput(),
            program.readAllStandardError()};
}

} // namespace

// What the program cannot start with is said in Russian on the error output, and it ends
// before any window or data folder: an unknown argument with 2, as a parser of options
// would, the window with no display to draw on, or no data folder, with 1.
TEST(CommandLine, WhatTheProgramCannotStartWithIsSaidAndNothingStarts)
{
    const QPair<QString, QString> offscreen{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")};
    const struct
    {
        const char *what;
        QStringList arguments;
        QList<QPair<QString, QString>> variables;
        bool homeMissing;
        int exitCode;
        const char *errorsBegin;
    } cases[] = {
        {"unknown option", {QStringLiteral("--foo")}, {offscreen}, false, 2, "dravo: Неизвестный параметр «foo».\n"},
        {"unknown short option", {QStringLiteral("-x")}, {offscreen}, false, 2, "dravo: Неизвестный параметр «x».\n"},
        {"unknown after a known one", {QStringLiteral("--board"), QStringLiteral("--foo")}, {offscreen}, false, 2,
         "dravo: Неизвестный параметр «foo».\n"},
        {"a word", {QStringLiteral("tirazh")}, {offscreen}, false, 2, "dravo: Неизвестный параметр «tirazh».\n"},
        {"Qt's option without its value", {QStringLiteral("-style")}, {offscreen}, false, 2,
         "dravo: Отсутствует значение после «-style».\n"},
        {"no display at all", {}, {}, false, 1, "dravo: нет экрана для окон программы (не заданы ни DISPLAY, ни WAYLAND_DISPLAY)"},
        {"X11 asked for, none there", {}, {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")}}, false, 1,
         "dravo: нет экрана для окон программы (платформа «xcb»"},
        {"X11 asked for on the command line", {QStringLiteral("-platform"), QStringLiteral("xcb")}, {offscreen}, false, 1,
         "dravo: нет экрана для окон программы (платформа «xcb»"},
        {"Wayland asked for, none there", {}, {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland")}}, false, 1,
         "dravo: нет экрана для окон программы (платформа «wayland»"},
        {"home folder missing", {}, {offscreen}, true, 1, "dravo: нет папки данных "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir scratch;
        const QString home = c.homeMissing ? QDir(scratch.path()).filePath(QStringLiteral("gone")) : scratch.path();
        const Ended ended = runProgram(home, c.arguments, c.variables);
        EXPECT_EQ(ended.exitCode, c.exitCode);
        EXPECT_TRUE(ended.errors.startsWith(c.errorsBegin)) << ended.errors.toStdString();
        EXPECT_EQ(ended.output, QByteArray());
        EXPECT_FALSE(QFileInfo::exists(QDir(home).filePath(QStringLiteral("kestrova")))) << "the data folder was made";
    }
}

// Qt's own options still reach Qt: the program starts with them, on the platform asked for
// on its command line, and makes its data folder.
TEST(CommandLine, QtsOwnOptionsStillStartTheProgram)
{
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), home.path());
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(PROGRAM_PATH),
                  {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("-reverse")});
    const QString lastParams = QDir(home.path()).filePath(QStringLiteral("kestrova/lastparams.ini"));
    const bool started = QTest::qWaitFor([&] { return QFileInfo::exists(lastParams); }, 10'000);
    program.kill();
    program.waitForFinished();
    EXPECT_TRUE(started) << program.readAllStandardError().toStdString();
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

// On an English system the terminal is answered in English, with no Russian left over; an
// option it does not know is refused in English too.
TEST(CommandLine, AnEnglishSystemIsAnsweredInEnglish)
{
    const QList<QPair<QString, QString>> english = {{QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8")},
                                                    {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")}};
    QTemporaryDir home;
    const Ended help = runProgram(home.path(), {QStringLiteral("--help")}, english);
    EXPECT_EQ(help.exitCode, 0);
    const QString answer = QString::fromUtf8(help.output);
    EXPECT_TRUE(answer.startsWith(QLatin1String("Usage: dravo [--help | --version | --server-schema | --board]\n")))
        << answer.toStdString();
    EXPECT_TRUE(answer.contains(QLatin1String("  --board        the \"Now\" board alone"))) << answer.toStdString();
    EXPECT_FALSE(answer.contains(QRegularExpression(QStringLiteral("[\\x{0400}-\\x{04FF}]")))) << answer.toStdString();

    const Ended refused = runProgram(home.path(), {QStringLiteral("--foo")}, english);
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.errors.toStdString(), "dravo: Unknown option 'foo'.\nHelp: dravo --help\n");
}

} // namespace dravo
