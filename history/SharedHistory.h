#pragma once

#include "accounting/HistoryReads.h"
#include "journal/JournalSettings.h"
#include "journal/SharedJournal.h"

namespace dravo {

// The history of every press from the shared journal on the works's server. An open session
// whose press has not written it for as long as the board waits (BoardWindow::Unheard), or
// that its press has left for a later one, reads "не отвечает": a press killed and never
// started again is not shown counting for ever.
class SharedHistory : public HistorySource
{
public:
    SharedHistory(ServerSettings server, QString press) : m_journal(std::move(server), std::move(press)) {}

    QList<RunRecord> runsStartedBetween(const QDateTime &from, const QDateTime &to) override;
    QList<CountSample> samplesOf(const QString &runId) override { return m_journal.samplesOf(runId); }

private:
    SharedJournal m_journal;
};

} // namespace dravo
