/*
 * Runs the whole-file check on a read-only connection opened for this one call, and turns what it
 * finds, or an Exception on the way, into a problem message. A journal that cannot be opened for
 * reading is passed over silently.
 */
#include "journal/JournalCheck.h"

#include "journal/JournalDatabase.h"
#include "textconv/Exception.h"
#include "textconv/Wording.h"

#include <QThread>

namespace dravo {

JournalCheck::JournalCheck(QString file) : m_file(std::move(file)) {}

void JournalCheck::check()
{
    // The program is closing: the check is done at the next start.
    if (QThread::currentThread()->isInterruptionRequested())
        return;
    try {
        JournalDatabase journal(m_file);
        if (!journal.openForReading())
            return;
        const QString found = journal.damageFound();
        if (found.isEmpty())
            return;
        // The mark is written before the damage is told; if writing it throws, that failure is the
        // message sent instead.
        journal.markDamaged(found);
        emit problem(wording("JournalCheck", "Журнал тиражей %1 поврежден (%2); записи ведутся в него дальше, "
                                             "при следующем запуске он будет отложен и начат новый журнал")
                         .arg(m_file, found));
    } catch (const Exception &e) {
        emit problem(e.message());
    }
}

} // namespace dravo
