#pragma once

#include "journal/JournalSettings.h"
#include "journal/SharedJournal.h"
#include "ui/HistoryReads.h"

// The history of every press from the shared journal on the works's server.
class SharedHistory : public HistorySource
{
public:
    SharedHistory(ServerSettings server, QString press) : m_journal(std::move(server), std::move(press)) {}

    QList<RunRecord> runsStartedBetween(const QDateTime &from, const QDateTime &to) override
    {
        return m_journal.runsStartedBetween(from, to, true);
    }
    QList<CountSample> samplesOf(const QString &runId) override { return m_journal.samplesOf(runId); }

private:
    SharedJournal m_journal;
};
