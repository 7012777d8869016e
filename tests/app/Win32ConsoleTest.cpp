// --help typed in a Windows console: the program is a window program with no console of its
// own, so it writes into the console it was started from, as Unicode, where bytes in the
// system's code page would come out garbled in a console of another one.
#include <QDir>
#include <QString>
#include <gtest/gtest.h>

#include <windows.h>

namespace {

// A console of the test's own, its screen read back as the operator would see it.
class OwnConsole
{
public:
    OwnConsole()
    {
        FreeConsole();
        allocated = AllocConsole();
        screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
    }
    ~OwnConsole()
    {
        CloseHandle(screen);
        FreeConsole();
    }
    bool ready() const { return allocated && screen != INVALID_HANDLE_VALUE; }
    QString shown() const
    {
        CONSOLE_SCREEN_BUFFER_INFO info{};
        GetConsoleScreenBufferInfo(screen, &info);
        const DWORD cells = DWORD(info.dwSize.X) * DWORD(info.dwCursorPosition.Y + 1);
        std::wstring text(cells, L' ');
        DWORD read = 0;
        ReadConsoleOutputCharacterW(screen, text.data(), cells, COORD{0, 0}, &read);
        text.resize(read);
        // Each screen line as a line of text.
        QStringList lines;
        for (DWORD at = 0; at < read; at += DWORD(info.dwSize.X))
            lines << QString::fromStdWString(text.substr(at, DWORD(info.dwSize.X))).trimmed();
        return lines.join(u'\n');
    }

private:
    BOOL allocated = FALSE;
    HANDLE screen = INVALID_HANDLE_VALUE;
};

// Started as a command shell starts a program: in the shell's console, without handles of
// its own; ends within ten seconds.
DWORD runInConsole(const QString &arguments)
{
    const QString program = QDir::toNativeSeparators(QStringLiteral("Z:" PROGRAM_PATH));
    std::wstring commandLine = (u'"' + program + QStringLiteral("\" ") + arguments).toStdWString();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return DWORD(-1);
    DWORD exitCode = DWORD(-1);
    if (WaitForSingleObject(process.hProcess, 10'000) == WAIT_OBJECT_0)
        GetExitCodeProcess(process.hProcess, &exitCode);
    else
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return exitCode;
}

} // namespace

TEST(Win32Console, HelpAndVersionAreShownInTheConsoleTheyWereTypedIn)
{
    const struct
    {
        const char *argument;
        const char *shown;
    } cases[] = {
        {"--help", "Использование: dravo [--help | --version | --server-schema | --board]"},
        {"--version", "dravo " PROGRAM_VERSION},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.argument);
        OwnConsole console;
        ASSERT_TRUE(console.ready());
        EXPECT_EQ(runInConsole(QString::fromLatin1(c.argument)), 0u);
        EXPECT_TRUE(console.shown().contains(QString::fromUtf8(c.shown))) << console.shown().toStdString();
    }
}
