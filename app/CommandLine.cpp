/*
 * Reads the program's arguments into a CommandLine record and writes text to the terminal. The
 * arguments are taken from left to right, and the first one that is answered or refused ends the
 * reading: a --board before it is dropped, and what follows is not looked at. Nothing is taken out
 * of argv, so Qt's options are still there for the application object. Output tries a Windows
 * console first and falls back to bytes on the C stream.
 */
#include "app/CommandLine.h"

#include "journal/ServerSchema.h"
#include "textconv/Wording.h"

#include <QStringList>

#include <cstdio>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace dravo {

namespace {

QString helpText()
{
    return wording("CommandLine", "Использование: dravo [--help | --version | --server-schema | --board]\n"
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

// Qt's own options, read by the application object; the first group takes a value.
bool isQtOption(const QString &name, bool *takesValue)
{
    static const QStringList withValue = {
        QStringLiteral("platform"),        QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
        QStringLiteral("plugin"),          QStringLiteral("qwindowgeometry"),    QStringLiteral("qwindowicon"),
        QStringLiteral("qwindowtitle"),    QStringLiteral("style"),              QStringLiteral("stylesheet"),
        QStringLiteral("session"),         QStringLiteral("display"),            QStringLiteral("geometry"),
    };
    static const QStringList alone = {QStringLiteral("reverse"), QStringLiteral("widgetcount"),
                                      QStringLiteral("nograb"), QStringLiteral("dograb"), QStringLiteral("sync")};
    *takesValue = withValue.contains(name);
    // This option carries its value behind the equals sign in the same argument, so it is matched
    // by its beginning and takesValue stays false.
    return *takesValue || alone.contains(name) || name.startsWith(QLatin1String("qmljsdebugger="));
}

// Worded as Qt's own parser words it in Russian, with the program's name in front.
QString unknownOption(const QString &argument)
{
    QString name = argument;
    while (name.startsWith(u'-'))
        name.remove(0, 1);
    // An argument of nothing but dashes, such as "--", would leave an empty name, so it is shown
    // as typed.
    return wording("CommandLine", "dravo: Неизвестный параметр «%1».\nСправка: dravo --help\n").arg(name.isEmpty() ? argument : name);
}

} // namespace

CommandLine readCommandLine(int argc, const char *const *argv, const QString &version)
{
    const auto answer = [](const QString &text) {
        CommandLine answered;
        answered.answered = true;
        answered.answer = text;
        return answered;
    };
    const auto refused = [](const QString &why) {
        CommandLine refusal;
        refusal.refusal = why;
        return refusal;
    };
    CommandLine asked;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            return answer(helpText());
        if (argument == QLatin1String("--version") || argument == QLatin1String("-v"))
            return answer(QStringLiteral("dravo %1\n").arg(version));
        if (argument == QLatin1String("--server-schema"))
            return answer(serverSchemaScript());
        if (argument == QLatin1String("--board")) {
            asked.board = true;
            continue;
        }
        bool takesValue = false;
        // One dash or two give the same name: "-style" and "--style" both become "style". For an
        // argument without a dash the cut name goes unused, because the test below looks for the
        // dash first.
        const QString qtName = argument.startsWith(QLatin1String("--")) ? argument.mid(2) : argument.mid(1);
        if (argument.startsWith(u'-') && isQtOption(qtName, &takesValue)) {
            if (!takesValue)
                continue;
            // Steps onto the value, so the loop never reads it as an option: in "-style --help"
            // the second word is the style's value. With "-platform" as the last of two entries, i
            // goes from 1 to 2, equals argc, and the line is refused before argv[i] is read.
            if (++i == argc)
                return refused(wording("CommandLine", "dravo: Отсутствует значение после «%1».\n").arg(argument));
            // Only the platform is kept, for the display check made before the application exists.
            // When it is given twice, the later one stays.
            if (qtName == QLatin1String("platform"))
                asked.platform = QString::fromLocal8Bit(argv[i]);
            continue;
        }
        return refused(unknownOption(argument));
    }
    return asked;
}

namespace {

void printOn(FILE *stream, const QString &text)
{
#ifdef Q_OS_WIN
    // A console is written as Unicode: bytes in the system's code page come out garbled in a
    // console of another one. Output sent to a file or a pipe stays bytes.
    const auto writtenToConsole = [&text](HANDLE console) {
        DWORD mode = 0;
        DWORD written = 0;
        // GetConsoleMode fails for a file or a pipe, so the write is reached only for a real
        // console. The length is in UTF-16 units, which is what QString::size() counts.
        return console && console != INVALID_HANDLE_VALUE && GetConsoleMode(console, &mode)
               && WriteConsoleW(console, reinterpret_cast<const wchar_t *>(text.utf16()), DWORD(text.size()), &written,
                                nullptr);
    };
    // Asked anew at each use, not kept in a variable, since attaching to a console can change the
    // standard handles.
    const auto standardHandle = [stream] { return GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE); };
    if (writtenToConsole(standardHandle()))
        return;
    // A window program has no console of its own; it writes into the one it was started from.
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        const bool written = writtenToConsole(standardHandle());
        // Detached before the result is looked at, so the parent's console is let go whether or
        // not the write succeeded.
        FreeConsole();
        if (written)
            return;
    }
#endif
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    // Pushes the text out at once instead of leaving it in the stream's buffer.
    std::fflush(stream);
}

} // namespace

void printOnTerminal(const QString &text)
{
    printOn(stdout, text);
}

void printErrorOnTerminal(const QString &text)
{
    printOn(stderr, text);
}

} // namespace dravo
