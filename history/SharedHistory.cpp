/*
 * Reads the runs of a range from the shared journal and marks as unheard the open ones their press
 * no longer keeps up. The second query, for what the presses do now, is made when at least one run
 * is open.
 */
#include "history/SharedHistory.h"

#include "board/BoardWindow.h"

#include <QHash>

#include <algorithm>

namespace dravo {

QList<RunRecord> SharedHistory::runsStartedBetween(const QDateTime &from, const QDateTime &to)
{
    QList<RunRecord> runs = m_journal.runsStartedBetween(from, to, true);
    if (std::none_of(runs.cbegin(), runs.cend(), [](const RunRecord &run) { return run.end == SessionEnd::Open; }))
        return runs;
    // The server's clock says how long ago each press last wrote: the presses' own may differ.
    QHash<QString, SharedJournal::PressNow> latest;
    for (const SharedJournal::PressNow &press : m_journal.pressesNow())
        latest.insert(press.session.press, press);
    for (RunRecord &run : runs) {
        if (run.end != SessionEnd::Open)
            continue;
        const auto press = latest.constFind(run.press);
        // All three must hold: if the press's latest session is B, an open A is unheard even when
        // B was written a second ago. A silence of exactly the limit counts as unheard too.
        const bool heard = press != latest.cend() && press->session.id == run.id
                        && press->secondsSinceWritten < BoardWindow::Unheard.count();
        if (!heard)
            run.end = SessionEnd::Unheard;
    }
    return runs;
}

} // namespace dravo
