#pragma once

#include "journal/JournalSettings.h"
#include "support/ScratchFiles.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

namespace dravo {

// The PostgreSQL server the Windows tests reach over TLS: it runs on the Linux side
// (scripts/windows/test-server.sh, started by the Wine test run), which says in the folder
// DRAVO_TEST_SERVER names where it listens, and stops and starts it on request.
class LinuxSideServer
{
public:
    bool available() const { return !m_folder.path().isEmpty() && m_folder.exists(QStringLiteral("port")); }
    static const char *whyUnavailable() { return "no test server: run the Windows tests through scripts/windows/wine-test.sh"; }

    // As a press's journal.ini names the server: by the name its certificate is made for.
    ServerSettings settings(const QString &host = QStringLiteral("localhost"),
                            const QString &rootCertificate = QStringLiteral("ca.crt")) const
    {
        ServerSettings settings;
        settings.host = host;
        settings.port = port();
        settings.database = QStringLiteral("dravo_journal");
        settings.user = QStringLiteral("dravo_press");
        settings.passwordFile = QDir::toNativeSeparators(m_folder.filePath(QStringLiteral("password")));
        settings.sslMode = QStringLiteral("verify-full");
        settings.sslRootCert = QDir::toNativeSeparators(m_folder.filePath(rootCertificate));
        return settings;
    }

    // A journal.ini naming the server for the given press, with TLS as a press has it.
    QByteArray journalSettingsText(const QString &press) const
    {
        const ServerSettings s = settings();
        return QStringLiteral("[server]\r\nhost=%1\r\nport=%2\r\ndatabase=%3\r\nuser=%4\r\npassword_file=%5\r\n"
                              "sslrootcert=%6\r\npress=%7\r\n")
            .arg(s.host)
            .arg(s.port)
            .arg(s.database, s.user, s.passwordFile, s.sslRootCert, press)
            .toUtf8();
    }

    // Stops or starts the server, and waits until it has; false if it did not answer.
    bool ask(const QString &request, const QString &answer) const
    {
        static int asked = 0;
        const QString id = QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(++asked);
        writeBytes(m_folder.filePath(request + u'-' + id), {});
        const QString done = m_folder.filePath(answer + u'-' + id);
        QDeadlineTimer deadline(30000);
        while (!QFile::exists(done) && !deadline.hasExpired())
            QThread::msleep(20);
        return QFile::remove(done);
    }

private:
    int port() const { return QString::fromLatin1(readBytes(m_folder.filePath(QStringLiteral("port")))).trimmed().toInt(); }

    QDir m_folder{qEnvironmentVariable("DRAVO_TEST_SERVER")};
};

} // namespace dravo
