#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <chrono>

#include <optional>

namespace dravo {

// The PostgreSQL server a works's presses share their journal on.
struct ServerSettings
{
    QString host; // a name or address, or the folder of a Unix socket
    int port = 5432;
    QString database;
    QString user;
    QString passwordFile;
    // TLS for a server reached over the network: verified against sslRootCert unless the
    // works chooses otherwise; a Unix socket needs none.
    QString sslMode;
    QString sslRootCert;

    bool operator==(const ServerSettings &) const = default;
};

// смена бумажного рулона, обрыв ленты, техническая неисправность, ожидание, прочее
QStringList defaultStopReasons();

// What journal.ini in the data folder says. Without the file the journal is this press's
// alone; a file that cannot be used leaves it so too, with the reason in `problem`.
struct JournalSettings
{
    QString press;                        // this press's name in the journal
    std::optional<ServerSettings> server; // the shared journal, when one is named
    QList<QTime> shiftStarts;             // when each shift begins, earliest first
    QString problem;                      // why journal.ini was not used, for the status line
    // A stop: the count unchanged while counting for this long at least; and the reasons
    // the works gives its stops in the history ([stops] minimum_seconds, reasons).
    std::chrono::seconds shortestStop{60};
    QStringList stopReasons = defaultStopReasons();
    // The most copies an hour the press can print ([press] top_speed): a counter reading
    // faster than that is doubtful until the next one confirms it.
    qint64 topSpeedPerHour = 100'000;
};

// Who reads it: a press must find its own name in [server] press; a board only watches
// every press and needs none.
enum class JournalReader { Press, Board };

JournalSettings readJournalSettings(const QString &file, const QString &defaultPress,
                                    JournalReader reader = JournalReader::Press);

// The password from the server's password file; throws Exception with a message for the
// status line when it cannot be read or others may read it.
QString readServerPassword(const ServerSettings &server);

} // namespace dravo
