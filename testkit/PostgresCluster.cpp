/*
 * Builds a throwaway PostgreSQL server in a temporary folder and drives it through the installed
 * command-line tools. Server programs go through runServerTool(), which changes user when running
 * as root; SQL goes through psql under the superuser's name, and its text output is cut back into
 * rows and fields. The constructor has to keep its order: folder, owner, initdb, configuration
 * files, start, then database and user. Later calls share m_running and m_frozen, from which
 * shutDown() learns what it must undo before the folder goes.
 */
#include "testkit/PostgresCluster.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>

#include <csignal>
#include <pwd.h>
#include <stdexcept>
#include <sys/un.h>
#include <unistd.h>

namespace dravo {

namespace {

const QString admin = QStringLiteral("dravo_admin");
// Control characters separate fields and rows in psql's output, so commas, tabs and line breaks
// inside a value do not split it.
const QChar fieldSeparator = QChar(0x1f);
const QChar rowSeparator = QChar(0x1e);
constexpr int toolTimeoutMs = 120'000;

[[noreturn]] void failWith(const QString &message)
{
    throw std::runtime_error("PostgreSQL test cluster: " + message.toStdString());
}

// pg_config may name a folder that holds no server, so the two programs the cluster cannot do
// without are looked for themselves.
bool hasServerTools(const QString &folder)
{
    return !folder.isEmpty() && QFileInfo(folder + QStringLiteral("/initdb")).isExecutable()
        && QFileInfo(folder + QStringLiteral("/pg_ctl")).isExecutable();
}

QString serverBinaries()
{
    QProcess pgConfig;
    pgConfig.start(QStringLiteral("pg_config"), {QStringLiteral("--bindir")});
    if (pgConfig.waitForFinished(10'000) && pgConfig.exitCode() == 0) {
        const QString folder = QString::fromLocal8Bit(pgConfig.readAllStandardOutput()).trimmed();
        if (hasServerTools(folder))
            return folder;
    }
    // Debian's pg_config may come with the client alone; the servers live under their versions.
    QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // The newest first.
    std::sort(versions.begin(), versions.end(), [](const QString &a, const QString &b) { return a.toInt() > b.toInt(); });
    // The folders were ordered by number, not as text, so 16 comes before 9; a name that is no
    // number counts as 0 and goes to the end.
    for (const QString &version : versions) {
        const QString folder = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(version);
        if (hasServerTools(folder))
            return folder;
    }
    failWith(QStringLiteral("the PostgreSQL server (initdb, pg_ctl) is not installed: neither `pg_config --bindir` nor "
                            "/usr/lib/postgresql/*/bin has it. Install the Debian package postgresql "
                            "(`make test` installs it)."));
}

// PostgreSQL refuses to run as root; there its programs run as the `postgres` user.
const passwd *serverAccount()
{
    // A null result means that no change of user is needed, and callers use it as that test.
    if (::geteuid() != 0)
        return nullptr;
    const passwd *account = ::getpwnam("postgres");
    if (!account)
        failWith(QStringLiteral("running as root, and there is no `postgres` user to run the server as "
                                "(the postgresql package makes one)"));
    return account;
}

// A password with the characters a connection string must quote, and one beyond ASCII.
QString newPassword()
{
    const quint64 random = QRandomGenerator::system()->generate64();
    // The random part is in hexadecimal; the fixed tail puts a quote, a backslash, a space and
    // Cyrillic letters into each password.
    return QString::number(random, 16) + QStringLiteral("'\\ пароль");
}

// Makes an SQL literal by doubling the quotes inside: it's becomes 'it''s'. The text is taken by
// value because replace() changes it in place.
QString sqlText(QString text)
{
    return u'\'' + text.replace(u'\'', QStringLiteral("''")) + u'\'';
}

QProcessEnvironment toolEnvironment()
{
    // Nothing of the caller's PostgreSQL set-up may point the tools elsewhere.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // keys() returns a list of its own, so removing from the environment does not disturb the
    // loop.
    for (const QString &name : environment.keys()) {
        if (name.startsWith(QStringLiteral("PG")))
            environment.remove(name);
    }
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    // Inserted after the loop, which would have removed it for its PG prefix. The output of psql
    // is decoded as UTF-8, so the client encoding must be fixed to match.
    environment.insert(QStringLiteral("PGCLIENTENCODING"), QStringLiteral("UTF8"));
    return environment;
}

} // namespace

// If a step before start() throws, the destructor does not run, but m_folder is already built and
// removes itself. Once the server is up that is not enough, hence the shutDown() in the catch
// block.
PostgresCluster::PostgresCluster(int connections)
    : m_connections(connections), m_folder(QDir::tempPath() + QStringLiteral("/dravo-pg-XXXXXX")), m_binaries(serverBinaries()),
      m_password(newPassword())
{
    if (!m_folder.isValid())
        failWith(QStringLiteral("no temporary folder: %1").arg(m_folder.errorString()));
    const QString socket = socketFolder() + QStringLiteral("/.s.PGSQL.%1").arg(port());
    // sun_path must also hold the closing zero byte, so a path as long as the array is already too
    // long: with 108 bytes, 107 is the most that fits. The size is taken in encoded bytes, not in
    // characters.
    if (QFile::encodeName(socket).size() >= qsizetype(sizeof(sockaddr_un::sun_path)))
        failWith(QStringLiteral("the socket path %1 is too long for a Unix socket; set TMPDIR to a shorter folder").arg(socket));
    if (const passwd *account = serverAccount()) {
        // This must come before initdb, which runs as the postgres user and makes the data folder
        // inside this one.
        if (::chown(QFile::encodeName(m_folder.path()).constData(), account->pw_uid, account->pw_gid) != 0)
            failWith(QStringLiteral("cannot give %1 to the postgres user").arg(m_folder.path()));
    }
    runServerToolOrThrow(QStringLiteral("initdb"), QStringLiteral("initdb"),
                         {QStringLiteral("-D"), dataFolder(), QStringLiteral("-U"), admin, QStringLiteral("-E"),
                          QStringLiteral("UTF8"), QStringLiteral("--locale=C"), QStringLiteral("--no-sync"),
                          QStringLiteral("--auth-local=trust"), QStringLiteral("--auth-host=reject")});
    // The server reads these files as it starts, and they go into the data folder that initdb has
    // just made, so this belongs between the two.
    writeServerFiles();
    start();
    try {
        makeDatabaseAndUser();
    } catch (...) {
        shutDown();
        throw;
    }
}

PostgresCluster::~PostgresCluster()
{
    shutDown();
}

// Does nothing when the server is already down, so it can follow a stop() made by the test. A fast
// stop is tried first, and an immediate one if that throws.
void PostgresCluster::shutDown() noexcept
{
    if (!m_running)
        return;
    // A frozen server would take no notice of being told to stop.
    if (m_frozen)
        thaw();
    try {
        stop();
    } catch (const std::exception &) {
        // The folder goes in any case; a server left behind must not outlive it.
        runServerTool(QStringLiteral("pg_ctl"),
                      {QStringLiteral("-D"), dataFolder(), QStringLiteral("-m"), QStringLiteral("immediate"),
                       QStringLiteral("-w"), QStringLiteral("stop")});
        // stop() clears the flag only on success, so after the fallback it is cleared here.
        m_running = false;
    }
}

QString PostgresCluster::socketFolder() const
{
    return m_folder.path();
}

qint64 PostgresCluster::serverProcessId() const
{
    QFile pidFile(dataFolder() + QStringLiteral("/postmaster.pid"));
    // The first line of postmaster.pid is the process number. Without the file the answer is 0,
    // unlike signalServer(), which throws.
    return pidFile.open(QIODevice::ReadOnly) ? pidFile.readLine().trimmed().toLongLong() : 0;
}

QString PostgresCluster::dataFolder() const
{
    return m_folder.filePath(QStringLiteral("data"));
}

QString PostgresCluster::passwordFile() const
{
    return m_folder.filePath(QStringLiteral("password"));
}

QByteArray PostgresCluster::journalSettingsText(const QString &press) const
{
    // The last four texts go in with a single arg() call, so a press name that contains something
    // like %1 is not taken for a place to fill.
    return QStringLiteral("[server]\nhost=%1\nport=%2\ndatabase=%3\nuser=%4\npassword_file=%5\npress=%6\n")
        .arg(socketFolder())
        .arg(port())
        .arg(database(), user(), passwordFile(), press)
        .toUtf8();
}

void PostgresCluster::writeServerFiles()
{
    // Appended to the file initdb wrote: where a setting occurs twice, PostgreSQL takes the later
    // one, so these win over the defaults above them.
    QFile config(dataFolder() + QStringLiteral("/postgresql.conf"));
    // No network at all; a test's cluster trades surviving a power cut for speed.
    const QString settings = QStringLiteral("\nlisten_addresses = ''\nunix_socket_directories = '%1'\nport = %2\n"
                                            "fsync = off\nmax_connections = %3\nshared_buffers = 16MB\n")
                                 .arg(socketFolder())
                                 .arg(port())
                                 .arg(m_connections);
    if (!config.open(QIODevice::Append) || config.write(settings.toUtf8()) < 0)
        failWith(QStringLiteral("cannot write %1: %2").arg(config.fileName(), config.errorString()));
    QFile access(dataFolder() + QStringLiteral("/pg_hba.conf"));
    // The superuser is trusted; the press's user must give its password.
    const QString rules = QStringLiteral("local all %1 trust\nlocal all all scram-sha-256\n").arg(admin);
    // Replaced whole, not appended to, because the first matching line decides in pg_hba.conf and
    // initdb's own rules would come before these. For the same reason the superuser's line stands
    // ahead of the one for all users.
    if (!access.open(QIODevice::WriteOnly | QIODevice::Truncate) || access.write(rules.toUtf8()) < 0)
        failWith(QStringLiteral("cannot write %1: %2").arg(access.fileName(), access.errorString()));
    QFile password(passwordFile());
    // The permissions are narrowed while the file is still empty, so the password is at no time in
    // a file that others may read.
    if (!password.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || !password.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || password.write((m_password + u'\n').toUtf8()) < 0)
        failWith(QStringLiteral("cannot write %1: %2").arg(password.fileName(), password.errorString()));
}

// Connects to the postgres database, which initdb makes, since the cluster's own does not exist
// yet. The role comes first because CREATE DATABASE names it as the owner.
void PostgresCluster::makeDatabaseAndUser()
{
    // Two commands, since a database cannot be made inside the transaction one command is.
    psql(QStringLiteral("making the database and its user"), QStringLiteral("postgres"),
         {QStringLiteral("-c"), QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD %2").arg(user(), sqlText(m_password)),
          QStringLiteral("-c"), QStringLiteral("CREATE DATABASE %1 OWNER %2").arg(database(), user())});
}

QStringList PostgresCluster::psqlArguments(const QString &database) const
{
    // -X keeps the caller's psqlrc out. ON_ERROR_STOP makes a script end with a non-zero exit code
    // at its first SQL error; without it psql() would take a half-run script for a success.
    return {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
            QStringLiteral("-h"), socketFolder(), QStringLiteral("-p"), QString::number(port()),
            QStringLiteral("-U"), admin, QStringLiteral("-d"), database};
}

QString PostgresCluster::psql(const QString &what, const QString &database, const QStringList &arguments) const
{
    QProcess psql;
    psql.setProcessEnvironment(toolEnvironment());
    psql.start(m_binaries + QStringLiteral("/psql"), psqlArguments(database) + arguments);
    // A psql that could not be started fails the wait too, so this one test covers a missing
    // program, a timeout, a crash and an SQL error.
    if (!psql.waitForFinished(toolTimeoutMs) || psql.exitStatus() != QProcess::NormalExit || psql.exitCode() != 0)
        failWith(QStringLiteral("%1 failed: %2 %3").arg(what, psql.errorString(), QString::fromUtf8(psql.readAllStandardError())));
    return QString::fromUtf8(psql.readAllStandardOutput());
}

void PostgresCluster::stop()
{
    // Fast mode ends the clients' sessions instead of waiting for them to leave. The 60 seconds of
    // pg_ctl lie below toolTimeoutMs, so pg_ctl gives up first and its own message reaches the
    // exception.
    runServerToolOrThrow(QStringLiteral("stopping the server"), QStringLiteral("pg_ctl"),
                         {QStringLiteral("-D"), dataFolder(), QStringLiteral("-m"), QStringLiteral("fast"),
                          QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("stop")});
    m_running = false;
}

void PostgresCluster::start()
{
    // -l sends the server's messages to the file that logTail() reads. -w returns only when the
    // server takes connections, so a client may connect straight after.
    runServerToolOrThrow(QStringLiteral("starting the server"), QStringLiteral("pg_ctl"),
                         {QStringLiteral("-D"), dataFolder(), QStringLiteral("-l"),
                          m_folder.filePath(QStringLiteral("server.log")), QStringLiteral("-w"), QStringLiteral("-t"),
                          QStringLiteral("60"), QStringLiteral("start")});
    m_running = true;
}

// Does not throw on a failing tool, which lets shutDown() use it inside a noexcept method;
// runServerToolOrThrow() adds the exception.
PostgresCluster::Outcome PostgresCluster::runServerTool(const QString &tool, const QStringList &arguments) const
{
    QProcess process;
    process.setProcessEnvironment(toolEnvironment());
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The postgres user may have no access to the caller's current folder, but it owns this one.
    process.setWorkingDirectory(m_folder.path());
    const QString program = m_binaries + u'/' + tool;
    if (serverAccount())
        process.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"),
                                                             QStringLiteral("--"), program} + arguments);
    else
        process.start(program, arguments);
    if (!process.waitForFinished(toolTimeoutMs)) {
        process.kill();
        // Collects the killed process, so that it is gone before the QProcess is destroyed.
        process.waitForFinished();
        return {-1, process.errorString() + u' ' + QString::fromLocal8Bit(process.readAll())};
    }
    // A crash has no meaningful exit code and is given as -1, so that callers need to test only
    // for non-zero.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAll())};
}

void PostgresCluster::runServerToolOrThrow(const QString &what, const QString &tool, const QStringList &arguments) const
{
    const Outcome outcome = runServerTool(tool, arguments);
    if (outcome.exitCode != 0)
        failWith(QStringLiteral("%1 failed (exit %2): %3\nserver log:\n%4")
                     .arg(what)
                     .arg(outcome.exitCode)
                     .arg(outcome.output.trimmed(), logTail()));
}

QString PostgresCluster::logTail() const
{
    QFile log(m_folder.filePath(QStringLiteral("server.log")));
    if (!log.open(QIODevice::ReadOnly))
        return QStringLiteral("(none)");
    // The last 2000 bytes, where the reason of a failed start is to be found; the first line may
    // be cut.
    return QString::fromUtf8(log.readAll().right(2000));
}

QList<QStringList> PostgresCluster::rows(const QString &sql) const
{
    QString output = psql(QStringLiteral("the query %1").arg(sql), database(),
                          {QStringLiteral("-A"), QStringLiteral("-t"), QStringLiteral("-F"), fieldSeparator,
                           QStringLiteral("-R"), rowSeparator, QStringLiteral("-P"), QStringLiteral("null=<null>"),
                           QStringLiteral("-c"), sql});
    // psql ends the last row with a line break whatever the row separator is. Just one is removed,
    // so a last value that ends in a line break keeps its own.
    if (output.endsWith(u'\n'))
        output.chop(1);
    QList<QStringList> result;
    // Splitting an empty text would give one row with one empty field, so a query without rows has
    // to leave here.
    if (output.isEmpty())
        return result;
    // For the rows (a, 1) and (b, 2) the text is a, 0x1f, 1, 0x1e, b, 0x1f, 2, which gives two
    // lists of two fields.
    for (const QString &row : output.split(rowSeparator))
        result << row.split(fieldSeparator);
    return result;
}

// A query without rows throws, while a NULL comes back as the text "<null>" that rows() asks psql
// for.
QString PostgresCluster::value(const QString &sql) const
{
    const QList<QStringList> found = rows(sql);
    if (found.isEmpty() || found.first().isEmpty())
        failWith(QStringLiteral("no value from: %1").arg(sql));
    return found.first().first();
}

void PostgresCluster::runScript(const QString &file, const QStringList &variables) const
{
    QStringList arguments;
    // Each variable needs a -v of its own, placed before the script that uses it.
    for (const QString &variable : variables)
        arguments << QStringLiteral("-v") << variable;
    psql(QStringLiteral("the script %1").arg(file), database(), arguments << QStringLiteral("-f") << file);
}

void PostgresCluster::freeze()
{
    signalServer(SIGSTOP);
    // Set only after the signal went through; shutDown() reads it to know that it must thaw the
    // server before stopping it.
    m_frozen = true;
}

void PostgresCluster::thaw()
{
    signalServer(SIGCONT);
    m_frozen = false;
}

// Sends the signal to the main process and to its direct children, which it finds by their
// parent's number in /proc. Stopping the main process alone would leave the sessions already open
// answering.
void PostgresCluster::signalServer(int signal) const
{
    QFile pidFile(dataFolder() + QStringLiteral("/postmaster.pid"));
    if (!pidFile.open(QIODevice::ReadOnly))
        failWith(QStringLiteral("no postmaster.pid: %1").arg(pidFile.errorString()));
    const pid_t server = pid_t(pidFile.readLine().trimmed().toLongLong());
    if (server <= 0)
        failWith(QStringLiteral("postmaster.pid names no process"));
    // The server first, so that it starts no process while the others are stopped.
    QList<pid_t> processes = {server};
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        // Entries that are no process have no such file, and a process may end between the listing
        // and the opening.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces, the closing parenthesis ends it.
        const QByteArray line = stat.readAll();
        // For "812 (postgres) S 800 ..." the text after the last parenthesis and its space is "S
        // 800 ...", so field 1 is the parent, 800.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1].toLongLong() == server)
            processes << pid_t(entry.toLongLong());
    }
    for (const pid_t process : processes) {
        // A child may have ended since it was listed, so a failed signal matters only for the
        // server itself.
        if (::kill(process, signal) != 0 && process == server)
            failWith(QStringLiteral("cannot signal the server (process %1)").arg(server));
    }
}

PostgresCluster::TableLock::TableLock(const PostgresCluster &cluster, const QString &tables)
    : m_session(std::make_unique<QProcess>())
{
    m_session->setProcessEnvironment(toolEnvironment());
    m_session->start(cluster.m_binaries + QStringLiteral("/psql"),
                     cluster.psqlArguments(cluster.database()) + QStringList{QStringLiteral("-A"), QStringLiteral("-t")});
    // The SELECT runs only once LOCK TABLE has been granted, so its answer proves that the lock is
    // held. If the locking fails, ON_ERROR_STOP ends psql and the word does not come.
    m_session->write(QStringLiteral("BEGIN;\nLOCK TABLE %1 IN ACCESS EXCLUSIVE MODE;\nSELECT 'locked';\n").arg(tables).toUtf8());
    QByteArray answer;
    // The answer may arrive in pieces, so it is gathered until the word is whole; the wait ends
    // when psql exits or stays silent for toolTimeoutMs.
    while (!answer.contains("locked") && m_session->waitForReadyRead(toolTimeoutMs))
        answer += m_session->readAllStandardOutput();
    if (!answer.contains("locked"))
        failWith(QStringLiteral("could not lock %1: %2").arg(tables, QString::fromUtf8(m_session->readAllStandardError())));
}

PostgresCluster::TableLock::~TableLock()
{
    m_session->write("COMMIT;\n");
    // The end of its input makes psql exit after the COMMIT; without it the wait below would run
    // to its limit.
    m_session->closeWriteChannel();
    if (!m_session->waitForFinished(toolTimeoutMs))
        m_session->kill();
}

std::unique_ptr<PostgresCluster::TableLock> PostgresCluster::lockTables(const QString &tables) const
{
    return std::make_unique<TableLock>(*this, tables);
}

} // namespace dravo
