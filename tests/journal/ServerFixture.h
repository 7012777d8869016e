#pragma once

#include "journal/JournalDatabase.h"
#include "journal/JournalSettings.h"
#include "journal/SampleRecords.h"
#include "journal/ServerSchema.h"
#include "support/QtPrinters.h"
#include "testkit/PostgresCluster.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace dravo {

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

} // namespace dravo
