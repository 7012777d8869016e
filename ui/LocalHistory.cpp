/*
 * Reads runs and their samples from the journal file, turning each Exception into a message in the
 * result. A read of runs must come first, since it leaves open the database that samplesOf uses.
 */
#include "ui/LocalHistory.h"

#include "textconv/Exception.h"

#include <QFileInfo>

RunsRead LocalHistory::runsStartedBetween(const QDateTime &from, const QDateTime &to)
{
    // Dropped before any check, so after a failed read samplesOf returns an empty result instead
    // of samples from an older one.
    m_database.reset();
    if (!QFileInfo::exists(m_file))
        return {{}, QStringLiteral("Журнал тиражей еще не начат: файл %1 появится с первым сеансом счета").arg(m_file)};
    try {
        auto database = std::make_unique<JournalDatabase>(m_file);
        if (!database->openForReading())
            return {{},
                    QStringLiteral("Журнал тиражей %1 не читается этой версией программы: в нем нет таблиц журнала "
                                   "или он записан более новой версией")
                        .arg(m_file)};
        RunsRead read{database->runsStartedBetween(from, to), {}};
        // Kept only once the read has succeeded.
        m_database = std::move(database);
        return read;
    } catch (const Exception &e) {
        return {{}, e.message()};
    }
}

SamplesRead LocalHistory::samplesOf(const QString &runId)
{
    if (!m_database)
        return {};
    try {
        return {m_database->samplesOf(runId), {}};
    } catch (const Exception &e) {
        return {{}, e.message()};
    }
}
