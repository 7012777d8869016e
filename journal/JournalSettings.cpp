/*
 * Turns a hand-written INI file into JournalSettings and reads the password file it names.
 * readJournalSettings() starts from the defaults and lays the sections over them: a faulty value
 * under [shifts], [stops] or [press] costs only that value, while a fault under [server] leaves
 * the shared journal off. The server goes into the result last, once its checks have passed.
 * Faults in the INI file come back as text in the settings; faults in the password file are
 * thrown.
 */
#include "journal/JournalSettings.h"

#include "textconv/Exception.h"
#include "textconv/Wording.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace dravo {

namespace {

const QList<QTime> defaultShiftStarts = {QTime(8, 0), QTime(20, 0)};

QString fileProblem(const QString &file, const QString &what)
{
    return wording("JournalSettings", "%1: %2; общий журнал не ведется").arg(QFileInfo(file).fileName(), what);
}

// journal.ini is written by hand, on Windows too, where paths have backslashes: Qt's own INI
// format takes a backslash for an escape and would read "C:\kestrova\journal.password" as
// "C:estrovaournal.password". The file is read as written: [section] lines, key=value lines
// (a value may be in double quotes), comments from ';' or '#' at a line's start and from ';'
// after a value; a section line without its ']' is a fault.
bool readAsWritten(QIODevice &device, QSettings::SettingsMap &map)
{
    QString text = QString::fromUtf8(device.readAll());
    // Left in, a byte order mark would hide the '[' of a section on the first line.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QString section;
    for (const QString &line : text.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'#'))
            continue;
        if (trimmed.startsWith(u'[')) {
            // False makes QSettings report a format error, and the whole file is dropped; reading
            // on would put the next keys under the section before. Text after the bracket, even a
            // comment, counts as a fault too.
            if (!trimmed.endsWith(u']'))
                return false;
            section = trimmed.mid(1, trimmed.size() - 2).trimmed();
            continue;
        }
        // Only the first equals sign divides: a=b=c gives key a and value b=c. A line without one
        // becomes a key with an empty value.
        const qsizetype equals = trimmed.indexOf(u'=');
        const QString key = (equals < 0 ? trimmed : trimmed.left(equals)).trimmed();
        QString value = equals < 0 ? QString() : trimmed.mid(equals + 1).trimmed();
        // A quoted value ends at its second quote, so "a;b" ; note gives a;b. Without a closing
        // quote the first quote stays in the value.
        const qsizetype closingQuote = value.startsWith(u'"') ? value.indexOf(u'"', 1) : -1;
        // With no semicolon indexOf() gives -1, and left(-1) returns the whole text.
        if (closingQuote > 0)
            value = value.mid(1, closingQuote - 1);
        else
            value = value.left(value.indexOf(u';')).trimmed();
        // QSettings separates group from key by a slash, so host under [server] is found as
        // server/host. A key given twice keeps its last value.
        map.insert(section.isEmpty() ? key : section + u'/' + key, value);
    }
    return true;
}

bool neverWritten(QIODevice &, const QSettings::SettingsMap &)
{
    return false;
}

// Registered once while the program loads. Keys in this format are case-sensitive,
// registerFormat()'s default, so [Server] is not [server].
const QSettings::Format iniAsWritten = QSettings::registerFormat(QStringLiteral("ini"), readAsWritten, neverWritten);

QString textOf(const QSettings &ini, const QString &key)
{
    return ini.value(key).toString().trimmed();
}

// The modes PostgreSQL's client knows; any other would fail at every try to connect.
const QStringList sslModes = {QStringLiteral("disable"), QStringLiteral("allow"), QStringLiteral("prefer"),
                              QStringLiteral("require"), QStringLiteral("verify-ca"), QStringLiteral("verify-full")};

// One bad part refuses the whole list: 8:00, 25:00 gives none rather than a single shift. 20:00,
// 8:00 comes back as 8:00, 20:00.
std::optional<QList<QTime>> shiftStartsOf(const QString &text)
{
    QList<QTime> starts;
    for (const QString &part : text.split(u',', Qt::SkipEmptyParts)) {
        const QTime start = QTime::fromString(part.trimmed(), QStringLiteral("H:mm"));
        if (!start.isValid())
            return std::nullopt;
        starts << start;
    }
    if (starts.isEmpty())
        return std::nullopt;
    std::sort(starts.begin(), starts.end());
    return starts;
}

// The [stops] section; a value that cannot be used keeps its default and is told of.
void readStops(const QSettings &ini, const QString &file, JournalSettings &settings)
{
    const QString seconds = textOf(ini, QStringLiteral("stops/minimum_seconds"));
    if (!seconds.isEmpty()) {
        bool ok = false;
        const int value = seconds.toInt(&ok);
        // Text such as 90s fails the conversion and is refused, as is 5, below the range. The
        // message spells out both limits and the default, so they change together.
        if (ok && value >= 10 && value <= 24 * 3600)
            settings.shortestStop = std::chrono::seconds(value);
        else
            settings.problem = wording("JournalSettings", "%1: [stops] minimum_seconds \"%2\" не число секунд от 10 до 86400; принято 60")
                                   .arg(QFileInfo(file).fileName(), seconds);
    }
    QStringList reasons;
    for (const QString &reason : textOf(ini, QStringLiteral("stops/reasons")).split(u',', Qt::SkipEmptyParts)) {
        // Order is kept and repeats are dropped: a, b, a gives a, b. A list with nothing left does
        // not clear the defaults.
        if (!reason.trimmed().isEmpty() && !reasons.contains(reason.trimmed()))
            reasons << reason.trimmed();
    }
    if (!reasons.isEmpty())
        settings.stopReasons = reasons;
}

// The [press] section; a value that cannot be used keeps its default and is told of.
void readPress(const QSettings &ini, const QString &file, JournalSettings &settings)
{
    const QString speed = textOf(ini, QStringLiteral("press/top_speed"));
    if (speed.isEmpty())
        return;
    bool ok = false;
    const qint64 value = speed.toLongLong(&ok);
    // A space between digits, as in 90 000, makes the conversion fail.
    if (ok && value >= 1000 && value <= 1'000'000)
        settings.topSpeedPerHour = value;
    else
        settings.problem =
            wording("JournalSettings", "%1: [press] top_speed \"%2\" не число экземпляров в час от 1000 до 1000000; принято 100000")
                .arg(QFileInfo(file).fileName(), speed);
}

} // namespace

QStringList defaultStopReasons()
{
    // Written into the journal with the stops they name: the same in every language.
    return {QStringLiteral("смена бумажного рулона"), QStringLiteral("обрыв ленты"),
            QStringLiteral("техническая неисправность"), QStringLiteral("ожидание"), QStringLiteral("прочее")};
}

JournalSettings readJournalSettings(const QString &file, const QString &defaultPress, JournalReader reader)
{
    JournalSettings settings;
    settings.press = defaultPress;
    settings.shiftStarts = defaultShiftStarts;
    if (!QFileInfo::exists(file))
        return settings;

    QFile probe(file);
    if (!probe.open(QIODevice::ReadOnly)) {
        settings.problem = fileProblem(file, wording("JournalSettings", "не читается (%1)").arg(probe.errorString()));
        return settings;
    }
    probe.close();
    const QSettings ini(file, iniAsWritten);
    if (ini.status() != QSettings::NoError) {
        settings.problem = fileProblem(file, wording("JournalSettings", "не разобрать строки файла"));
        return settings;
    }

    // A missing key keeps the default silently, while a key left blank reaches shiftStartsOf() and
    // is told of.
    if (ini.contains(QStringLiteral("shifts/starts"))) {
        const auto starts = shiftStartsOf(textOf(ini, QStringLiteral("shifts/starts")));
        if (!starts) {
            settings.problem = wording("JournalSettings", "%1: начала смен [shifts] starts не в виде ЧЧ:ММ через запятую; приняты 8:00 и 20:00")
                                   .arg(QFileInfo(file).fileName());
        } else {
            settings.shiftStarts = *starts;
        }
    }

    // Read before [server], whose checks return early, so that a fault there does not cost these
    // values.
    readStops(ini, file, settings);
    readPress(ini, file, settings);

    // The map holds keys alone, so a [server] line with no key below it counts as no server named.
    if (!ini.childGroups().contains(QStringLiteral("server")))
        return settings;

    ServerSettings server;
    const auto text = [&](const char *key) { return textOf(ini, QStringLiteral("server/") + QLatin1String(key)); };
    // The first value missing, in this order, is the one named. Port, sslmode and sslrootcert may
    // be left out.
    for (const char *key : {"host", "database", "user", "password_file", "press"}) {
        if (reader == JournalReader::Board && QLatin1String(key) == QLatin1String("press"))
            continue;
        if (text(key).isEmpty()) {
            settings.problem = fileProblem(file, wording("JournalSettings", "в разделе [server] нет значения %1").arg(QLatin1String(key)));
            return settings;
        }
    }
    server.host = text("host");
    server.database = text("database");
    server.user = text("user");
    server.passwordFile = text("password_file");
    if (!text("port").isEmpty()) {
        bool ok = false;
        server.port = text("port").toInt(&ok);
        if (!ok || server.port < 1 || server.port > 65535) {
            settings.problem = fileProblem(file, wording("JournalSettings", "порт [server] port \"%1\" не число от 1 до 65535").arg(text("port")));
            return settings;
        }
    }
    // PostgreSQL's client takes a host beginning with a slash for a socket folder. Unless sslmode
    // is given, /tmp gets disable and a host named db gets verify-full.
    const bool unixSocket = server.host.startsWith(u'/');
    server.sslMode = text("sslmode").isEmpty() ? (unixSocket ? QStringLiteral("disable") : QStringLiteral("verify-full"))
                                               : text("sslmode");
    if (!sslModes.contains(server.sslMode)) {
        settings.problem = fileProblem(file, wording("JournalSettings", "режим TLS [server] sslmode \"%1\" не из: %2")
                                                 .arg(server.sslMode, sslModes.join(QStringLiteral(", "))));
        return settings;
    }
    server.sslRootCert = text("sslrootcert");
    if (!text("press").isEmpty())
        settings.press = text("press");
    settings.server = server;
    return settings;
}

QString readServerPassword(const ServerSettings &server)
{
    QFile file(server.passwordFile);
#ifndef Q_OS_WIN
    // As for PostgreSQL's own password file: a secret others can read is not used.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                          | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Any one of these bits is enough: 0640 is refused, 0600 and 0400 pass. A file that does not
    // exist goes on to open(), whose error says so.
    if (file.exists() && (file.permissions() & others))
        throw Exception(wording("JournalSettings", "Файл пароля журнала %1 доступен другим пользователям; нужны права 0600")
                            .arg(server.passwordFile));
#endif
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(wording("JournalSettings", "Файл пароля журнала %1 не читается: %2").arg(server.passwordFile, file.errorString()));
    // Only the first line is read, and blanks at its ends, with the line break, are not part of
    // the password.
    const QString password = QString::fromUtf8(file.readLine()).trimmed();
    // Without one the server's answer would not say what is wrong.
    if (password.isEmpty())
        throw Exception(wording("JournalSettings", "Файл пароля журнала %1 пуст").arg(server.passwordFile));
    return password;
}

} // namespace dravo
