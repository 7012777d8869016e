/*
 * Reads the state of the presses from the shared journal and emits it, or the reason it could not
 * be read. Both timers end in readNow: one repeats, the other runs once after a notice of a write.
 * A failed read leaves the repeating timer running, so the next tick tries again.
 */
#include "journal/BoardWatch.h"

#include "textconv/Exception.h"

#include <QHash>
#include <QSqlDriver>

namespace dravo {

// The timers are children of the watch so that they move with it to its thread.
BoardWatch::BoardWatch(ServerSettings server) : m_server(std::move(server)), m_every(this), m_soon(this)
{
    m_every.setInterval(ReadEvery);
    connect(&m_every, &QTimer::timeout, this, &BoardWatch::readNow);
    m_soon.setSingleShot(true);
    m_soon.setInterval(GatherWritesFor);
    connect(&m_soon, &QTimer::timeout, this, &BoardWatch::readNow);
}

// The connection closes on the watch's thread, which made it.
BoardWatch::~BoardWatch() = default;

void BoardWatch::start()
{
    m_every.start();
    readNow();
}

void BoardWatch::readNow()
{
    // This read covers the one a notice may have put in wait.
    m_soon.stop();
    try {
        // The journal is made at the first read, not in the constructor, so its connection belongs
        // to the watch's thread.
        if (!m_journal)
            m_journal = std::make_unique<SharedJournal>(m_server, QString());
        QList<SharedJournal::PressNow> presses = m_journal->pressesNow();
        addEarlierSessions(presses);
        listen();
        emit read(presses);
    } catch (const Exception &e) {
        emit problem(e.message());
    }
}

void BoardWatch::addEarlierSessions(QList<SharedJournal::PressNow> &presses)
{
    if (presses.isEmpty())
        return;
    QDateTime newest = presses.first().session.startedAt;
    QHash<QString, SharedJournal::PressNow *> byPress;
    for (SharedJournal::PressNow &press : presses) {
        newest = std::max(newest, press.session.startedAt);
        byPress.insert(press.session.press, &press);
    }
    const auto lookBack = std::chrono::duration_cast<std::chrono::seconds>(JobsLookBack).count();
    // One query serves all presses, counted back from the newest start and not from the clock: if
    // that is 18:00, a press whose latest began at 10:00 gets its sessions from 18:00 the day
    // before up to that one.
    for (const RunRecord &earlier : m_journal->runsStartedBetween(newest.addSecs(-lookBack), newest, true)) {
        SharedJournal::PressNow *press = byPress.value(earlier.press);
        if (press && earlier.id != press->session.id && earlier.startedAt < press->session.startedAt)
            press->earlierSessions << earlier;
    }
}

void BoardWatch::listen()
{
    // A connection made anew (after the server was lost) listens anew.
    QSqlDriver *driver = m_journal->connection().driver();
    const QString notice = QLatin1String(SharedJournal::RecordWrittenNotice);
    if (!driver || driver->subscribedToNotifications().contains(notice))
        return;
    if (driver->subscribeToNotification(notice))
        connect(driver, &QSqlDriver::notification, this, &BoardWatch::noticeWrite, Qt::UniqueConnection);
}

void BoardWatch::noticeWrite()
{
    // A running wait is not restarted, or steady writes could put the read off without end:
    // notices at 0, 60 and 90 ms lead to one read at 100.
    if (!m_soon.isActive())
        m_soon.start();
}

} // namespace dravo
