/*
 * Checks that a record reaches the server only once the press's password file can be used. Each
 * case puts that file in one unusable state, and sending must fail with a message that says why,
 * while the record stays queued in the local journal. The file is then put right and the same
 * record goes out. A separate test sends with a certificate path that has spaces in it.
 */
#include "journal/ServerFixture.h"
#include "journal/SharedJournal.h"
#include "support/ScratchFiles.h"

#include <QFile>

namespace dravo {

namespace {

// Mode 0600, the one the refusal asks for; the two "Readable" cases add a single read bit to it.
constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// What the press's password file holds, and what the operator is told of it.
struct PasswordFileCase
{
    const char *name;
    const char *content; // nullptr: no file at all; "%password%": the right one
    QFileDevice::Permissions permissions;
    // Looked for anywhere in the message, so the wording around it may change.
    const char *told;
};

// The "Readable" cases hold the right password, so only their permissions can cause the refusal.
const PasswordFileCase passwordFileCases[] = {
    {"WrongPassword", "not-the-password\n", ownerOnly, "password authentication failed for user \"dravo_press\""},
    {"Missing", nullptr, {}, "не читается"},
    {"Empty", "", ownerOnly, "пуст"},
    {"ReadableByItsGroup", "%password%\n", ownerOnly | QFileDevice::ReadGroup,
     "доступен другим пользователям; нужны права 0600"},
    {"ReadableByOthers", "%password%\n", ownerOnly | QFileDevice::ReadOther,
     "доступен другим пользователям; нужны права 0600"},
};

// GoogleTest finds this by its argument's namespace and would otherwise print the struct as raw
// bytes.
void PrintTo(const PasswordFileCase &given, std::ostream *os)
{
    *os << given.name;
}

class PasswordFileTest : public ServerTest, public ::testing::WithParamInterface<PasswordFileCase>
{
protected:
    QString passwordFile() const { return folder.filePath(QStringLiteral("journal.password")); }

    void writePasswordFile(const char *content, QFileDevice::Permissions permissions)
    {
        QFile::remove(passwordFile());
        if (!content)
            return;
        // The password comes from the running cluster, so the table can only hold a placeholder
        // for it.
        writeBytes(passwordFile(), QString::fromUtf8(content).replace(QStringLiteral("%password%"), cluster->password()).toUtf8());
        ASSERT_TRUE(QFile::setPermissions(passwordFile(), permissions));
    }
};

} // namespace

TEST_P(PasswordFileTest, IsRefusedWithAClearMessageAndTheRecordWaitsForTheRightOne)
{
    const PasswordFileCase &given = GetParam();
    writePasswordFile(given.content, given.permissions);
    ServerSettings settings = server();
    settings.passwordFile = passwordFile();
    auto local = localJournal();
    const RunRecord run = finishedRecord(QStringLiteral("Ротация 1"), zonedTime(12, 16, QTime(8, 0), 180));
    local->save(run, {});
    // One object makes both sends, so the corrected file must be picked up after a failed try.
    SharedJournal shared(settings, QStringLiteral("Ротация 1"));

    const QString message = failureOf([&] { shared.sendQueued(*local); });
    EXPECT_TRUE(message.contains(QString::fromUtf8(given.told))) << message.toStdString();
    EXPECT_FALSE(message.contains(cluster->password())) << "a password is never shown";
    EXPECT_FALSE(message.contains(QStringLiteral("not-the-password"))) << "a password is never shown";
    EXPECT_EQ(local->queuedForServer(), QList<QString>{run.id});
    EXPECT_EQ(serverRuns(), 0);

    writePasswordFile("%password%\n", ownerOnly);
    EXPECT_EQ(shared.sendQueued(*local), 1);
    EXPECT_TRUE(local->queuedForServer().isEmpty());
    EXPECT_EQ(serverCopies(QStringLiteral("dravo_runs"), QStringLiteral("id"), run.id), 1);
}

// The case name ends the test's name, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(PasswordFiles, PasswordFileTest, ::testing::ValuesIn(passwordFileCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ServerTest, ACertificateFileWhosePathHasSpacesDoesNotSpoilTheConnection)
{
    // The works may keep its certificate under a name with spaces; over the socket it goes unused.
    ServerSettings settings = server();
    // An unquoted space ends a value in a libpq connection string, and this name has two.
    settings.sslRootCert = folder.filePath(QStringLiteral("works certificates/root ca.pem"));
    auto local = localJournal();
    local->save(finishedRecord(QStringLiteral("Ротация 1"), zonedTime(12, 16, QTime(8, 0), 180)), {});
    SharedJournal shared(settings, QStringLiteral("Ротация 1"));
    EXPECT_EQ(shared.sendQueued(*local), 1);
}

} // namespace dravo
