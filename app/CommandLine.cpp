#include "app/CommandLine.h"

#include "journal/ServerSchema.h"

#include <cstdio>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

QString helpText()
{
    return QStringLiteral(
        "Использование: dravo [--help | --version | --server-schema | --board]\n"
        "\n"
        "Учет бумаги и подсчет экземпляров газет у печатной машины: тираж, пачки, остаток,\n"
        "погонные и квадратные метры по сообщениям счетчика на последовательном порту\n"
        "(COM1 или COM2, 9600 бит/с, 8N1), распределение по направлениям и журнал тиражей.\n"
        "\n"
        "  -h, --help     эта справка\n"
        "  -v, --version  версия программы\n"
        "  --server-schema\n"
        "                 сценарий psql, который делает или обновляет таблицы общего журнала\n"
        "                 (для администратора базы данных; см. README)\n"
        "  --board        только табло «Сейчас»: что делает каждая машина по общему журналу\n"
        "                 (без порта и без окна счета; сервер берется из journal.ini)\n"
        "\n"
        "Настройки и журнал хранятся в папке данных (~/kestrova, в Windows C:\\kestrova).\n");
}

} // namespace

CommandLine readCommandLine(int argc, const char *const *argv, const QString &version)
{
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            return {true, helpText()};
        if (argument == QLatin1String("--version") || argument == QLatin1String("-v"))
            return {true, QStringLiteral("dravo %1\n").arg(version)};
        if (argument == QLatin1String("--server-schema"))
            return {true, serverSchemaScript()};
        if (argument == QLatin1String("--board"))
            return {false, QString(), true};
    }
    return {};
}

void printOnTerminal(const QString &text)
{
#ifdef Q_OS_WIN
    // A console is written as Unicode: bytes in the system's code page come out garbled in a
    // console of another one. Output sent to a file or a pipe stays bytes.
    const auto writtenToConsole = [&text](HANDLE console) {
        DWORD mode = 0;
        DWORD written = 0;
        return console && console != INVALID_HANDLE_VALUE && GetConsoleMode(console, &mode)
               && WriteConsoleW(console, reinterpret_cast<const wchar_t *>(text.utf16()), DWORD(text.size()), &written,
                                nullptr);
    };
    if (writtenToConsole(GetStdHandle(STD_OUTPUT_HANDLE)))
        return;
    // A window program has no console of its own; it writes into the one it was started from.
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        const bool written = writtenToConsole(GetStdHandle(STD_OUTPUT_HANDLE));
        FreeConsole();
        if (written)
            return;
    }
#endif
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}