#pragma once

#include "journal/JournalDatabase.h"
#include "journal/JournalSettings.h"
#include "journal/RunRecord.h"
#include "journal/ServerSchema.h"
#include "support/QtPrinters.h"
#include "testkit/PostgresCluster.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

#include <memory>

// A time with its offset from UTC, as a press in that zone records it.
inline QDateTime zonedTime(int month, int day, QTime time, int offsetMinutes)
{
    return QDateTime(QDate(2026, month, day), time, Qt::OffsetFromUTC, offsetMinutes * 60);
}

// A finished session with every field and all ten rows filled in, as a press sends it.
inline RunRecord finishedRecord(const QString &press, const QDateTime &startedAt)
{
    RunRecord r;
    r.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    r.press = press;
    r.startedAt = startedAt;
    r.endedAt = startedAt.addSecs(40 * 60);
    r.end = SessionEnd::Operator;
    r.portName = QStringLiteral("COM2");
    r.devicePath = QStringLiteral("/dev/ttyUSB1");
    r.runText = QStringLiteral("12000");
    r.bundleSize = QStringLiteral("50");
    r.format = QStringLiteral("60");
    r.countAtStart = QStringLiteral("150");
    r.countAtEnd = QStringLiteral("12480");
    r.linearMetres = QStringLiteral("7398,40");
    r.squareMetres = QStringLiteral("4439,04");
    r.remaining = QStringLiteral("0");
    for (int row = 0; row < 10; ++row)
        r.rows[row] = {QStringLiteral("Пункт %1").arg(row + 1), QString::number(1000 + row), row % 3 == 0};
    r.total = QStringLiteral("10045");
    r.difference = QStringLiteral("2285");
    r.deviceErrors = 3;
    r.countedCopies = 12330;
    r.countedLinearHundredths = 739840;
    r.countedSquareHundredths = 443904;
    return r;
}

// Every test has a PostgreSQL server of its own, made afresh, and local journals beside it.
class ServerTest : public ::testing::Test
{
protected:
    // Throws, and so fails the test with the reason, when no server can be made.
    void SetUp() override { cluster = std::make_unique<PostgresCluster>(); }

    ServerSettings server() const
    {
        ServerSettings settings;
        settings.host = cluster->socketFolder();
        settings.port = cluster->port();
        settings.database = cluster->database();
        settings.user = cluster->user();
        settings.passwordFile = cluster->passwordFile();
        settings.sslMode = QStringLiteral("disable");
        return settings;
    }

    // Makes or brings up the tables as the works's administrator does, with the script
    // `dravo --server-schema` prints, run through psql.
    void runAdministratorsSchemaScript()
    {
        QFile file(folder.filePath(QStringLiteral("schema.sql")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(serverSchemaScript().toUtf8());
        file.close();
        cluster->runScript(file.fileName());
    }

    // A press's own journal, open for writing.
    std::unique_ptr<JournalDatabase> localJournal(const QString &name = QStringLiteral("journal.sqlite"))
    {
        auto journal = std::make_unique<JournalDatabase>(folder.filePath(name));
        journal->openForWriting();
        return journal;
    }

    // How many copies of a run's record, rows and timeline points the server holds.
    int serverCopies(const QString &table, const QString &idColumn, const QString &runId) const
    {
        return cluster->value(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = '%3'").arg(table, idColumn, runId)).toInt();
    }
    int serverRuns() const
    {
        return cluster->value(QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename = 'dravo_runs'")) == u'0'
            ? 0
            : cluster->value(QStringLiteral("SELECT count(*) FROM dravo_runs")).toInt();
    }

    QTemporaryDir folder;
    std::unique_ptr<PostgresCluster> cluster;
};
