/*
 * Checks what readJournalSettings makes of a journal.ini. A table of cases pairs the bytes of a
 * file with the server, press name, shift starts and message expected from it, and one
 * parameterised test writes each file into a folder of its own and compares the outcome. The tests
 * after the table read one file several times over, for the reader's role and for the [stops] and
 * [press] sections. A value that cannot be used is expected to give a fallback together with a
 * message.
 */
#include "journal/JournalSettings.h"
#include "support/QtPrinters.h"
#include "support/ScratchFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace dravo {

// Googletest finds this overload through the namespace of ServerSettings, so it has to stay in
// dravo itself and not in the unnamed namespace below. It prints the path of the password file,
// not what that file holds.
void PrintTo(const ServerSettings &s, std::ostream *os)
{
    *os << "{host " << s.host.toStdString() << ", port " << s.port << ", database " << s.database.toStdString()
        << ", user " << s.user.toStdString() << ", password_file " << s.passwordFile.toStdString() << ", sslmode "
        << s.sslMode.toStdString() << ", sslrootcert " << s.sslRootCert.toStdString() << '}';
}

// Hours and minutes only: two times that differ in their seconds compare unequal yet print alike.
void PrintTo(const QTime &time, std::ostream *os)
{
    *os << time.toString(QStringLiteral("HH:mm")).toStdString();
}

namespace {

// The press name handed to the reader as its fallback. In the table it is the expected press
// wherever no server is expected. It stands above iniCases because that table copies it while the
// file's globals are initialised, which happens in order of definition.
const QString hostName = QStringLiteral("pc-press-7");

// A server section the works could write, with one line left out or replaced.
QByteArray serverSection(const QByteArray &key = {}, const QByteArray &line = {})
{
    const QList<QByteArray> lines = {"host=/run/dravo-db", "port=5433", "database=presses", "user=rotation1",
                                     "password_file=/etc/dravo/journal.password", "press=Ротация 1"};
    // Ends with a line break in every variant, so a case can append further keys or a whole new
    // section to the result.
    QByteArray section = "[server]\n";
    for (const QByteArray &each : lines) {
        // The '=' makes the whole key match and not just its beginning. An empty line drops the
        // entry, another one takes its place: serverSection("port", "port=0") has port=0 between
        // host and database. Without a key all six lines stay.
        if (!key.isEmpty() && each.startsWith(key + '='))
            section += line.isEmpty() ? QByteArray() : line + '\n';
        else
            section += each + '\n';
    }
    return section;
}

// What an unchanged serverSection() must be read as. The section gives no sslmode and no
// sslrootcert, so "disable" and the empty certificate path are what the reader has to supply for a
// host that is a socket folder.
ServerSettings socketServer()
{
    return {QStringLiteral("/run/dravo-db"), 5433, QStringLiteral("presses"), QStringLiteral("rotation1"),
            QStringLiteral("/etc/dravo/journal.password"), QStringLiteral("disable"), QString()};
}

ServerSettings networkServer(const QString &sslMode, const QString &rootCert = {})
{
    ServerSettings server = socketServer();
    server.host = QStringLiteral("journal.works.local");
    // The network cases cut the port line out of their section, so 5432 is expected as the default
    // and not as something read.
    server.port = 5432;
    server.sslMode = sslMode;
    server.sslRootCert = rootCert;
    return server;
}

// One row of the table. A row that leaves out shiftStarts expects 08:00 and 20:00, the starts that
// hold when the file names none.
struct IniCase
{
    const char *name;
    QByteArray ini; // null: no journal.ini at all
    std::optional<ServerSettings> server;
    const char *problem; // a part of the message, or "" for none
    QString press;
    QList<QTime> shiftStarts = {QTime(8, 0), QTime(20, 0)};
};

const QString fromIni = QStringLiteral("Ротация 1");

// Rows with a message keep the whole server out, and the press falls back to hostName even where
// the press line is intact, as in PortZero. PortTooLarge is one above 65535, the highest port
// there is. ThreeShiftsInAnyOrder writes 22:00, 06:00, 14:00 and expects them sorted. A network
// host without sslmode expects verify-full, while a written sslmode=require is kept.
const IniCase iniCases[] = {
    {"NoFile", QByteArray(), std::nullopt, "", hostName},
    {"EmptyFile", "", std::nullopt, "", hostName},
    {"SocketHost", serverSection(), socketServer(), "", fromIni},
    {"ShiftsAsTheWorksWritesThem", serverSection() + "[shifts]\nstarts=08:00,20:00\n", socketServer(), "", fromIni},
    {"ThreeShiftsInAnyOrder", "[shifts]\nstarts=22:00, 06:00, 14:00\n", std::nullopt, "", hostName,
     {QTime(6, 0), QTime(14, 0), QTime(22, 0)}},
    {"NetworkHostIsVerified",
     serverSection("host", "host=journal.works.local").replace("port=5433\n", "") + "sslrootcert=/etc/dravo/ca.pem\n",
     networkServer(QStringLiteral("verify-full"), QStringLiteral("/etc/dravo/ca.pem")), "", fromIni},
    {"NetworkHostWithTheWorkssSslMode",
     serverSection("host", "host=journal.works.local").replace("port=5433\n", "") + "sslmode=require\n",
     networkServer(QStringLiteral("require")), "", fromIni},
    {"NoServerSection", "[shifts]\nstarts=07:00,19:00\n", std::nullopt, "", hostName, {QTime(7, 0), QTime(19, 0)}},
    {"MissingHost", serverSection("host"), std::nullopt, "в разделе [server] нет значения host", hostName},
    {"BlankHost", serverSection("host", "host=   "), std::nullopt, "в разделе [server] нет значения host", hostName},
    {"MissingDatabase", serverSection("database"), std::nullopt, "в разделе [server] нет значения database", hostName},
    {"MissingUser", serverSection("user"), std::nullopt, "в разделе [server] нет значения user", hostName},
    {"MissingPasswordFile", serverSection("password_file"), std::nullopt,
     "в разделе [server] нет значения password_file", hostName},
    {"MissingPress", serverSection("press"), std::nullopt, "в разделе [server] нет значения press", hostName},
    {"PortNotANumber", serverSection("port", "port=54x2"), std::nullopt, "порт [server] port \"54x2\"", hostName},
    {"PortZero", serverSection("port", "port=0"), std::nullopt, "порт [server] port \"0\"", hostName},
    {"PortTooLarge", serverSection("port", "port=65536"), std::nullopt, "порт [server] port \"65536\"", hostName},
    {"UnknownSslMode", serverSection() + "sslmode=verify_full\n", std::nullopt, "sslmode \"verify_full\"", hostName},
    {"Malformed", "[server\nhost=/run/dravo-db\n", std::nullopt, "не разобрать строки файла", hostName},
    // As written on Windows: backslashes in paths, CR LF line ends, a value in quotes, comments.
    {"WindowsPathsAsWritten",
     "\xEF\xBB\xBF; the works's server\r\n[server]\r\nhost=journal.works.local   ; its name in the certificate\r\n"
     "database=presses\r\nuser=rotation1\r\n"
     "password_file=C:\\kestrova\\journal.password\r\nsslrootcert=\"C:\\Program Files\\dravo\\ca.pem\"\r\n"
     "press=Ротация 1\r\n",
     ServerSettings{QStringLiteral("journal.works.local"), 5432, QStringLiteral("presses"), QStringLiteral("rotation1"),
                    QStringLiteral("C:\\kestrova\\journal.password"), QStringLiteral("verify-full"),
                    QStringLiteral("C:\\Program Files\\dravo\\ca.pem")},
     "", fromIni},
};

void PrintTo(const IniCase &given, std::ostream *os)
{
    *os << given.name;
}

// Holds nothing of its own; TEST_P needs a class that carries the parameter type.
class JournalIniTest : public ::testing::TestWithParam<IniCase>
{
};

} // namespace

TEST_P(JournalIniTest, NamesTheServerOrSaysWhyTheJournalStaysLocal)
{
    const IniCase &given = GetParam();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("journal.ini"));
    // NoFile has a null array and leaves the folder empty. EmptyFile has "", which is empty but
    // not null, so a file of no bytes is written.
    if (!given.ini.isNull())
        writeBytes(file, given.ini);

    const JournalSettings settings = readJournalSettings(file, hostName);

    EXPECT_EQ(settings.server, given.server);
    EXPECT_EQ(settings.press, given.press);
    EXPECT_EQ(settings.shiftStarts, given.shiftStarts);
    const QString expectedProblem = QString::fromUtf8(given.problem);
    // A row without a message demands that there is none at all. Otherwise the message is checked
    // in three places: the file's name in front, the row's own part somewhere within, and at the
    // end the consequence that the shared journal is not kept.
    if (expectedProblem.isEmpty()) {
        EXPECT_EQ(settings.problem, QString());
    } else {
        EXPECT_TRUE(settings.problem.startsWith(QStringLiteral("journal.ini: "))) << settings.problem.toStdString();
        EXPECT_TRUE(settings.problem.contains(expectedProblem)) << settings.problem.toStdString();
        EXPECT_TRUE(settings.problem.endsWith(QStringLiteral("общий журнал не ведется"))) << settings.problem.toStdString();
    }
}

// Googletest takes only letters, digits and underscores in these names and wants each one once.
// The rows' names are used unchanged, so a new row has to keep to that.
INSTANTIATE_TEST_SUITE_P(JournalIni, JournalIniTest, ::testing::ValuesIn(iniCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The manager's board watches every press: [server] without press is its whole journal.ini,
// and the rest is required of it as of a press.
TEST(JournalIniBoard, ABoardNeedsNoPressButTheServerWhole)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("journal.ini"));
    writeBytes(file, serverSection("press"));
    // The same file is read in both roles: the board gets its server from it, while the default
    // role, a press, gets none.
    const JournalSettings board = readJournalSettings(file, hostName, JournalReader::Board);
    EXPECT_EQ(board.server, socketServer());
    EXPECT_EQ(board.problem, QString());
    EXPECT_EQ(readJournalSettings(file, hostName).server, std::nullopt) << "a press still needs its name";

    // This section has its press line but no user, so the message must be about the user, which a
    // board cannot do without either.
    writeBytes(file, serverSection("user"));
    const JournalSettings noUser = readJournalSettings(file, hostName, JournalReader::Board);
    EXPECT_EQ(noUser.server, std::nullopt);
    EXPECT_TRUE(noUser.problem.contains(QStringLiteral("в разделе [server] нет значения user"))) << noUser.problem.toStdString();
}

TEST(JournalIniStops, TheWorkssReasonsAndShortestStopOrTheDefaults)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("journal.ini"));
    const QStringList defaults = {"смена бумажного рулона", "обрыв ленты", "техническая неисправность", "ожидание",
                                  "прочее"};
    EXPECT_EQ(readJournalSettings(file, hostName).stopReasons, defaults) << "without journal.ini";

    writeBytes(file, "[stops]\r\nminimum_seconds=90\r\nreasons= наладка , обрыв ленты,,наладка, ожидание бумаги\r\n");
    JournalSettings settings = readJournalSettings(file, hostName);
    // Five entries become three: blanks around them are trimmed, the empty one is dropped, and the
    // second "наладка" is left out while the first keeps its place.
    EXPECT_EQ(settings.stopReasons, (QStringList{"наладка", "обрыв ленты", "ожидание бумаги"}));
    EXPECT_EQ(settings.shortestStop, std::chrono::seconds(90));
    EXPECT_EQ(settings.problem, QString());

    // A shortest stop that cannot be used keeps the minute, and the status line says why.
    writeBytes(file, "[stops]\nminimum_seconds=5\n");
    settings = readJournalSettings(file, hostName);
    EXPECT_EQ(settings.shortestStop, std::chrono::seconds(60));
    // This file has no reasons line, so the defaults return; nothing is carried over from the file
    // read before.
    EXPECT_EQ(settings.stopReasons, defaults);
    EXPECT_EQ(settings.problem,
              QStringLiteral("journal.ini: [stops] minimum_seconds \"5\" не число секунд от 10 до 86400; принято 60"));
}

TEST(JournalIniPress, TheTopSpeedOrTheDefault)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("journal.ini"));
    EXPECT_EQ(readJournalSettings(file, hostName).topSpeedPerHour, 100'000) << "without journal.ini";

    writeBytes(file, "[press]\r\ntop_speed= 45000 \r\n");
    JournalSettings settings = readJournalSettings(file, hostName);
    // The blanks around the number are trimmed. A blank inside it is not forgiven, as "45 000"
    // below shows.
    EXPECT_EQ(settings.topSpeedPerHour, 45'000);
    EXPECT_EQ(settings.problem, QString());

    // Each text fails in its own way: 0 and -5 lie below 1000, "45 000" has a blank inside,
    // "скоро" is no number, and 2000000 lies above 1000000. All must give the default and be
    // quoted in the message as they were written.
    for (const char *wrong : {"0", "-5", "45 000", "скоро", "2000000"}) {
        SCOPED_TRACE(wrong);
        writeBytes(file, QByteArray("[press]\ntop_speed=") + wrong + "\n");
        settings = readJournalSettings(file, hostName);
        EXPECT_EQ(settings.topSpeedPerHour, 100'000);
        EXPECT_EQ(settings.problem,
                  QStringLiteral("journal.ini: [press] top_speed \"%1\" не число экземпляров в час от 1000 до 1000000;"
                                 " принято 100000")
                      .arg(QString::fromUtf8(wrong)));
    }
}

} // namespace dravo
