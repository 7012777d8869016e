#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class QProcess;

namespace dravo {

// A PostgreSQL server of the caller's own, made in a temporary folder and reached only by
// the Unix socket in that folder. It holds one database and one user who logs in with a
// password (kept in a password file, as a press keeps it); a superuser, trusted over the
// socket, looks at what arrived. As root the server's programs run as the `postgres` user,
// since PostgreSQL refuses to run as root.
//
// Failures throw std::runtime_error saying what went wrong, the server's log included.
class PostgresCluster
{
public:
    // Makes the cluster and starts it, taking as many connections at once as given.
    explicit PostgresCluster(int connections = 30);
    // Stops the server and removes the folder.
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster &) = delete;
    PostgresCluster &operator=(const PostgresCluster &) = delete;

    // An outage: the server goes away with its socket, and comes back with what it had.
    void stop();
    void start();
    bool isRunning() const { return m_running; }

    // A hang: the server and every one of its processes stopped (SIGSTOP), its socket still
    // there and taking connections that nothing answers; and their going on (SIGCONT).
    void freeze();
    void thaw();

    // Another session holding tables locked in an open transaction, as a long maintenance
    // statement does, until it is destroyed. Made once the lock is held.
    class TableLock
    {
    public:
        TableLock(const PostgresCluster &cluster, const QString &tables);
        ~TableLock();
        TableLock(const TableLock &) = delete;
        TableLock &operator=(const TableLock &) = delete;

    private:
        std::unique_ptr<QProcess> m_session;
    };
    std::unique_ptr<TableLock> lockTables(const QString &tables) const;

    QString socketFolder() const; // the host a client names
    int port() const { return 5432; }
    // The server's main process, while it runs (from its pid file).
    qint64 serverProcessId() const;
    QString database() const { return QStringLiteral("dravo_journal"); }
    QString user() const { return QStringLiteral("dravo_press"); }
    const QString &password() const { return m_password; }
    QString passwordFile() const; // only its owner may read it

    // The [server] section of a journal.ini naming this cluster, for the given press.
    QByteArray journalSettingsText(const QString &press) const;

    // Runs SQL as the superuser in the database; the rows it returns, each as its fields
    // (a NULL reads "<null>").
    QList<QStringList> rows(const QString &sql) const;
    // The first field of the first row.
    QString value(const QString &sql) const;
    // Runs a psql script as the superuser in the database, with psql variables ("name=value").
    void runScript(const QString &file, const QStringList &variables = {}) const;

private:
    struct Outcome
    {
        int exitCode;
        QString output;
    };
    Outcome runServerTool(const QString &tool, const QStringList &arguments) const;
    void runServerToolOrThrow(const QString &what, const QString &tool, const QStringList &arguments) const;
    void writeServerFiles();
    void makeDatabaseAndUser();
    QString psql(const QString &what, const QString &database, const QStringList &arguments) const;
    QStringList psqlArguments(const QString &database) const;
    void signalServer(int signal) const;
    void shutDown() noexcept;
    QString dataFolder() const;
    QString logTail() const;
    int m_connections;

    QTemporaryDir m_folder;
    QString m_binaries;
    QString m_password;
    bool m_running = false;
    bool m_frozen = false;
};

} // namespace dravo
