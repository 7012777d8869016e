/*
 * Answers each request for runs or samples through a database that open() makes for that one call.
 * The temporary owner of the database lives until the call has its result and then lets it go.
 */
#include "history/LocalHistory.h"

#include "textconv/Exception.h"
#include "textconv/Wording.h"

#include <QFileInfo>

namespace dravo {

std::unique_ptr<JournalDatabase> LocalHistory::open() const
{
    // Checked first, so that a journal not begun yet gets its own message and not the one for an
    // unreadable file.
    if (!QFileInfo::exists(m_file))
        throw Exception(wording("LocalHistory", "Журнал тиражей еще не начат: файл %1 появится с первым сеансом счета").arg(m_file));
    auto database = std::make_unique<JournalDatabase>(m_file);
    if (!database->openForReading())
        throw Exception(wording("LocalHistory", "Журнал тиражей %1 не читается этой версией программы: в нем нет таблиц журнала "
                                       "или он записан более новой версией")
                            .arg(m_file));
    return database;
}

QList<RunRecord> LocalHistory::runsStartedBetween(const QDateTime &from, const QDateTime &to)
{
    return open()->runsStartedBetween(from, to);
}

QList<CountSample> LocalHistory::samplesOf(const QString &runId)
{
    return open()->samplesOf(runId);
}

} // namespace dravo
