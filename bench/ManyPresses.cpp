// Many presses writing their live sessions to one shared journal while a board watches: each
// press (a thread with its own journal file and its own server connection, as a press
// program has) writes its open session every 5 s, the presses a little apart; all of them end
// their sessions at the same moment (a burst) and begin new ones; the server is restarted a
// while later. Prints the board's lag from a press's change to the board reading it (p50,
// p99, max, outside the restart and after it), records sent per second and the server's CPU
// time per press. Exits 0 only when every session is on the server once, each with its ten
// rows, and the lag's p99 outside the restart is under 1 s. With --earlier-sessions N the
// server first holds N finished sessions of the same presses, as years of work leave them
// (each with ten rows, two stops and a timeline), and the board's read alone is timed on it.

#include "journal/BoardWatch.h"
#include "journal/JournalDatabase.h"
#include "journal/SharedJournal.h"
#include "testkit/PostgresCluster.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <unistd.h>

using namespace dravo;

namespace {

using Steady = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

// The times of one run. burstAt and restartAt are counted from the common start, and the order
// matters: the server's CPU time is measured from writeEvery to one second before burstAt, so the
// burst has to come well after the first writes, and the restart after the burst.
struct Plan
{
    int presses = 50;
    seconds length{75};
    seconds writeEvery{5};
    seconds burstAt{30};
    seconds restartAt{45};
    seconds serverAway{3};
};

// One state of a press's session: its record, its count and how it stands.
QString stateOf(const RunRecord &run)
{
    // The key that joins a write to the board's reading of it. The end is part of it because
    // closing a session leaves its count as it was: without it the closing write would look like
    // the one before.
    return run.id + u'/' + run.countAtEnd + u'/' + sessionEndKey(run.end);
}

// When each state a press wrote was made.
class WriteLog
{
public:
    // Called from every press's thread, while the main thread looks states up, hence the lock.
    void wrote(const RunRecord &run)
    {
        std::lock_guard lock(m_lock);
        m_at.insert(stateOf(run), Steady::now());
    }
    // Nothing is returned for a state no press has logged, such as one of the earlier sessions.
    std::optional<Steady::time_point> whenWritten(const RunRecord &run) const
    {
        std::lock_guard lock(m_lock);
        const auto found = m_at.constFind(stateOf(run));
        return found == m_at.constEnd() ? std::nullopt : std::optional(*found);
    }

private:
    mutable std::mutex m_lock;
    QHash<QString, Steady::time_point> m_at;
};

// An open session that has counted nothing yet: it ends where it starts. The number sets the
// starting count, so press 3 begins at 300000. Both sessions of a press begin at the same count,
// and only the id tells their states apart.
RunRecord newSession(const QString &press, int number)
{
    RunRecord run;
    run.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    run.press = press;
    run.startedAt = QDateTime::currentDateTime();
    run.endedAt = run.startedAt;
    run.portName = QStringLiteral("COM1");
    run.devicePath = QStringLiteral("/dev/ttyUSB0");
    run.runText = QStringLiteral("120000");
    run.bundleSize = QStringLiteral("100");
    run.format = QStringLiteral("84");
    run.countAtStart = QString::number(number * 100000);
    run.countAtEnd = run.countAtStart;
    run.remaining = run.runText;
    // Ten rows for each session; the check at the end looks for sessions with another number of
    // them.
    for (int row = 0; row < 10; ++row)
        run.rows[row] = {QStringLiteral("Пункт %1").arg(row + 1), QStringLiteral("12000"), false};
    run.total = QStringLiteral("120000");
    run.difference = QStringLiteral("0");
    return run;
}

// What a press's thread leaves for the main thread, which reads it after the threads are joined.
struct PressOutcome
{
    QList<QString> sessions;
    int writes = 0;
    int failedSends = 0;
    bool queueEmptied = false;
};

// One press: its own journal file and server connection, on a thread of its own.
PressOutcome runPress(int index, const Plan &plan, const ServerSettings &server, const QString &folder,
                      Steady::time_point began, WriteLog &log)
{
    PressOutcome outcome;
    const QString press = QStringLiteral("Ротация %1").arg(index + 1, 2, 10, QLatin1Char('0'));
    JournalDatabase local(QDir(folder).filePath(QStringLiteral("press-%1.sqlite").arg(index)));
    local.openForWriting();
    SharedJournal shared(server, press);
    // A send that fails is counted and not passed on: an exception leaving the thread would end
    // the whole process, and failures are expected while the server is away.
    const auto send = [&] {
        try {
            shared.sendQueued(local);
        } catch (const std::exception &) {
            ++outcome.failedSends; // the record waits in the press's queue for the next send
        }
    };
    // The order matters. The record is saved first, so that it is in the local journal whether or
    // not the server answers. It is logged before it is sent, so that the board cannot read a
    // state with no time noted for it. The lag therefore includes the sending but not the local
    // save.
    const auto write = [&](RunRecord &run) {
        run.endedAt = QDateTime::currentDateTime();
        fillNumbersFromTexts(run);
        local.save(run, {});
        log.wrote(run);
        ++outcome.writes;
        send();
    };

    RunRecord run = newSession(press, index);
    outcome.sessions << run.id;
    bool burstDone = false;
    // Spreads the presses evenly over one interval: with 50 presses and 5 s they are 100 ms apart,
    // the last one starting at 4.9 s.
    const auto stagger = milliseconds(plan.writeEvery) * index / plan.presses;
    // The turns are fixed moments from the common start, so a slow send does not shift the later
    // ones; a turn already past is taken at once. With the default times each press has 15 turns,
    // which with the two closing writes makes 17 writes.
    for (auto next = began + stagger; next < began + plan.length; next += plan.writeEvery) {
        std::this_thread::sleep_until(next);
        // Taken once, on the press's first turn at or after burstAt. The old session is closed at
        // the count it had, and the new one is written in the same turn, so this turn makes two
        // writes.
        if (!burstDone && Steady::now() >= began + plan.burstAt) {
            burstDone = true;
            run.end = SessionEnd::Operator;
            write(run);
            run = newSession(press, index);
            outcome.sessions << run.id;
        }
        run.countAtEnd = QString::number(run.countAtEnd.toLongLong() + 1000);
        run.countedCopies += 1000;
        // 1,000 copies every 5 s are 200 a second, or 720,000 an hour. The figure is fixed and
        // does not follow writeEvery.
        run.speedPerHour = 720000;
        write(run);
    }
    run.end = SessionEnd::Operator;
    run.speedPerHour = 0;
    write(run);
    // Gives the queue about 30 s more to empty, in case the last sends failed. An empty queue ends
    // the loop at once.
    for (int attempt = 0; attempt < 30 && !local.queuedForServer().isEmpty(); ++attempt) {
        send();
        std::this_thread::sleep_for(seconds(1));
    }
    outcome.queueEmptied = local.queuedForServer().isEmpty();
    return outcome;
}

// CPU time of the server's main process, the children it has reaped and those it has now.
double serverCpuSeconds(qint64 serverPid)
{
    // The process name stands in parentheses and may itself hold spaces or parentheses, so the
    // text is split only after the last ")". Counted from there, 1 is the parent, 11 and 12 the
    // process's own user and system time, 13 and 14 those of its reaped children. A file that
    // cannot be opened gives an empty list, which the size checks below pass over.
    const auto fields = [](const QString &statFile) {
        QFile file(statFile);
        if (!file.open(QIODevice::ReadOnly))
            return QList<QByteArray>();
        const QByteArray text = file.readAll();
        return text.mid(text.lastIndexOf(')') + 2).split(' '); // from the state on
    };
    // The kernel gives these times in clock ticks; dividing by the ticks in a second makes them
    // seconds.
    const double tick = double(::sysconf(_SC_CLK_TCK));
    double total = 0;
    const QList<QByteArray> own = fields(QStringLiteral("/proc/%1/stat").arg(serverPid));
    if (own.size() > 14)
        total += (own[11].toLongLong() + own[12].toLongLong() + own[13].toLongLong() + own[14].toLongLong()) / tick;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        const QList<QByteArray> child = fields(QStringLiteral("/proc/%1/stat").arg(entry));
        // Only direct children are added. One that has ended and been reaped is already in the
        // server's own fields 13 and 14, so its time is not lost between two measurements.
        if (child.size() > 12 && child[1].toLongLong() == serverPid)
            total += (child[11].toLongLong() + child[12].toLongLong()) / tick;
    }
    return total;
}

// Years of sessions before today's: one finished session per press written through the
// program's own journal, then copied on the server an hour apart going back, with its rows,
// stops and timeline.
void fillWithEarlierSessions(PostgresCluster &cluster, const ServerSettings &server, const QString &folder, int presses,
                             int sessions)
{
    // One template session for each press goes through the ordinary save and send, so its rows
    // have the form the program gives them; the SQL further down then multiplies them.
    for (int index = 0; index < presses; ++index) {
        const QString press = QStringLiteral("Ротация %1").arg(index + 1, 2, 10, QLatin1Char('0'));
        JournalDatabase local(QDir(folder).filePath(QStringLiteral("earlier-%1.sqlite").arg(index)));
        local.openForWriting();
        RunRecord run = newSession(press, index);
        run.startedAt = QDateTime::currentDateTime().addDays(-1);
        run.end = SessionEnd::Operator;
        QList<CountSample> timeline;
        // Points from 5 to 40 minutes after the start; the eighth stands at 40,000 copies, the
        // same as the count the session ends with.
        for (int point = 1; point <= 8; ++point)
            timeline << CountSample{run.startedAt.addSecs(point * 300), point * 5000, point * 1900.0};
        run.stops = {PressStop{run.startedAt.addSecs(900), run.startedAt.addSecs(1020), {}},
                     PressStop{run.startedAt.addSecs(1800), run.startedAt.addSecs(2100), {}}};
        run.endedAt = run.startedAt.addSecs(2700);
        run.countAtEnd = QString::number(run.countAtStart.toLongLong() + 40000);
        run.countedCopies = 40000;
        fillNumbersFromTexts(run);
        local.save(run, timeline);
        SharedJournal(server, press).sendQueued(local);
    }
    // Shared evenly and rounded down, but at least one: 100,000 sessions for 50 presses are 2,000
    // copies each. The templates stay as well, so the server then holds 100,050.
    const int each = std::max(1, sessions / presses);
    // As an administrator restores a dump: without a word to boards for every row.
    const QString copies = QStringLiteral(
        "SET session_replication_role = replica; CREATE TEMP TABLE earlier AS"
        " SELECT r.id AS template, r.id || '-' || n AS id, make_interval(hours => n) AS back"
        " FROM dravo_runs AS r, generate_series(1, %1) AS n;");
    // All in one call, because the temporary table and the setting belong to one connection. Each
    // copy takes its template's whole row as JSON and replaces only the id and the times, so the
    // other columns are carried over without being named. Copy n gets the template's id with "-n"
    // added and lies n hours earlier; its rows, stops and points follow through the same table.
    // ANALYZE gives the planner figures for the filled tables before the reads are timed.
    cluster.rows(copies.arg(each) + QStringLiteral(
        " INSERT INTO dravo_runs SELECT filled.* FROM earlier AS e JOIN dravo_runs AS r ON r.id = e.template,"
        "  jsonb_populate_record(NULL::dravo_runs, to_jsonb(r) || jsonb_build_object('id', e.id,"
        "   'started_at', r.started_at - e.back, 'ended_at', r.ended_at - e.back)) AS filled;"
        " INSERT INTO dravo_run_rows SELECT filled.* FROM earlier AS e JOIN dravo_run_rows AS w ON w.run_id = e.template,"
        "  jsonb_populate_record(NULL::dravo_run_rows, to_jsonb(w) || jsonb_build_object('run_id', e.id)) AS filled;"
        " INSERT INTO dravo_stops SELECT filled.* FROM earlier AS e JOIN dravo_stops AS t ON t.run_id = e.template,"
        "  jsonb_populate_record(NULL::dravo_stops, to_jsonb(t) || jsonb_build_object('run_id', e.id,"
        "   'started_at', t.started_at - e.back, 'ended_at', t.ended_at - e.back)) AS filled;"
        " INSERT INTO dravo_samples SELECT filled.* FROM earlier AS e JOIN dravo_samples AS m ON m.run_id = e.template,"
        "  jsonb_populate_record(NULL::dravo_samples, to_jsonb(m) || jsonb_build_object('run_id', e.id,"
        "   'at', m.at - e.back)) AS filled;"
        " ANALYZE;"));
}

// How long the board's read takes on the server as it stands: the median of a number of reads.
double boardReadMilliseconds(const ServerSettings &server)
{
    SharedJournal board(server, QString());
    board.pressesNow(); // connected and warm
    std::vector<double> reads;
    for (int read = 0; read < 20; ++read) {
        const Steady::time_point start = Steady::now();
        board.pressesNow();
        reads.push_back(std::chrono::duration<double, std::milli>(Steady::now() - start).count());
    }
    std::sort(reads.begin(), reads.end());
    // With 20 reads this is index 10, the upper of the two middle values.
    return reads[reads.size() / 2];
}

// The rank is the fraction of the size, rounded down and held to the last index: 0.99 of 200
// values is index 198, and 1.0 gives the largest. No values give 0.
double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(fraction * double(values.size())))];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Many presses writing live sessions to one server, and a board."));
    parser.addHelpOption();
    const QCommandLineOption presses(QStringLiteral("presses"), QStringLiteral("Presses (default 50)."), QStringLiteral("n"));
    parser.addOption(presses);
    const QCommandLineOption earlier(QStringLiteral("earlier-sessions"),
                                     QStringLiteral("Finished sessions on the server before the presses begin (default 0)."),
                                     QStringLiteral("n"));
    parser.addOption(earlier);
    parser.process(application);
    Plan plan;
    if (parser.isSet(presses))
        plan.presses = parser.value(presses).toInt();
    // Without the option the value is empty and reads as 0, which skips the filling.
    const int earlierSessions = parser.value(earlier).toInt();

    PostgresCluster cluster(plan.presses + 20);
    ServerSettings server;
    server.host = cluster.socketFolder();
    server.port = cluster.port();
    server.database = cluster.database();
    server.user = cluster.user();
    server.passwordFile = cluster.passwordFile();
    server.sslMode = QStringLiteral("disable");
    // Done here, on one connection, before any press's thread starts.
    SharedJournal(server, QStringLiteral("board")).pressesNow(); // makes the tables once
    QTemporaryDir folder;
    int sessionsBefore = 0;
    if (earlierSessions > 0) {
        fillWithEarlierSessions(cluster, server, folder.path(), plan.presses, earlierSessions);
        // Counted after the filling and taken off the totals at the end, since the earlier
        // sessions are finished ones too and would otherwise be counted as this run's.
        sessionsBefore = cluster.value(QStringLiteral("SELECT count(*) FROM dravo_runs")).toInt();
        std::printf("the server holds %d earlier sessions (%s on disk); the board's read alone: median %.1f ms of 20\n",
                    sessionsBefore,
                    qPrintable(cluster.value(QStringLiteral("SELECT pg_size_pretty(pg_database_size(current_database()))"))),
                    boardReadMilliseconds(server));
        std::fflush(stdout);
    }

    WriteLog log;
    // A second ahead, so that the threads can open their journals before the first turn.
    const Steady::time_point began = Steady::now() + seconds(1);
    std::vector<double> steadyLags;
    std::vector<double> afterRestartLags;
    // A state is timed at its first reading only. The board goes on reading it until the press
    // writes again, and those later readings would count as longer lags.
    QSet<QString> seen;
    // Ten seconds after the server is started again: 45 + 3 + 10, so 58 s from the start.
    const auto restartEnds = began + plan.restartAt + plan.serverAway + seconds(10);

    QThread boardThread;
    auto *watch = new BoardWatch(server);
    // An object with a parent cannot be moved to another thread, so the watch has none; it is
    // deleted when its thread finishes.
    watch->moveToThread(&boardThread);
    QObject::connect(&boardThread, &QThread::started, watch, &BoardWatch::start);
    QObject::connect(&boardThread, &QThread::finished, watch, &QObject::deleteLater);
    // With the application as context this runs on the main thread, so the lag lists and the seen
    // states need no lock. The reading is timed here, so the way from the board's thread counts in
    // the lag.
    QObject::connect(watch, &BoardWatch::read, &application, [&](const QList<SharedJournal::PressNow> &now) {
        const Steady::time_point readAt = Steady::now();
        for (const SharedJournal::PressNow &press : now) {
            const std::optional<Steady::time_point> written = log.whenWritten(press.session);
            if (!written || seen.contains(stateOf(press.session)))
                continue;
            seen.insert(stateOf(press.session));
            const double lag = std::chrono::duration<double, std::milli>(readAt - *written).count();
            // Sorted by when the state was written, not by when it was read. The span opens one
            // interval before the stop, because a state written then may still be unread when the
            // server goes away: by default it runs from 40 s to 58 s.
            const bool nearRestart = *written >= began + plan.restartAt - plan.writeEvery && *written < restartEnds;
            (nearRestart ? afterRestartLags : steadyLags).push_back(lag);
        }
    });
    boardThread.start();

    // Sized before the threads start: each writes only its own element, and the vector must not
    // move under them.
    std::vector<PressOutcome> outcomes(plan.presses);
    std::vector<std::thread> pressThreads;
    for (int i = 0; i < plan.presses; ++i)
        pressThreads.emplace_back([&, i] { outcomes[i] = runPress(i, plan, server, folder.path(), began, log); });

    double cpuAtStart = 0;
    double cpuAtBurst = 0;
    // Runs work on the main thread at a moment counted from the common start, whatever time has
    // gone by in setting up.
    const auto at = [&](seconds when, auto work) {
        QTimer::singleShot(std::chrono::duration_cast<milliseconds>(began + when - Steady::now()), &application, work);
    };
    // The first measurement waits for one interval, so that connecting and each press's first
    // write stay out of the steady figure.
    at(plan.writeEvery, [&] { cpuAtStart = serverCpuSeconds(cluster.serverProcessId()); });
    at(plan.burstAt - seconds(1), [&] { cpuAtBurst = serverCpuSeconds(cluster.serverProcessId()); });
    // The start is left to a timer, so the event loop goes on taking the board's readings while
    // the server is away.
    at(plan.restartAt, [&] {
        cluster.stop();
        QTimer::singleShot(plan.serverAway, &application, [&] { cluster.start(); });
    });
    // Joining on the main thread would block its event loop, and with it the restart and the
    // board's readings, so another thread waits for the presses.
    std::thread joiner([&] {
        for (std::thread &t : pressThreads)
            t.join();
        // Handed to the main thread, whose event loop the timer needs. The extra wait of one
        // reading interval and a second lets the board read the last writes before the program
        // stops.
        QMetaObject::invokeMethod(&application, [] { QTimer::singleShot(BoardWatch::ReadEvery + seconds(1), qApp, &QCoreApplication::quit); });
    });
    application.exec();
    // After this the outcomes are complete and can be read without a lock.
    joiner.join();
    boardThread.quit();
    // A QThread must not be destroyed while it is still running.
    boardThread.wait();

    int writes = 0;
    int failedSends = 0;
    bool queuesEmptied = true;
    QList<QString> sessions;
    for (const PressOutcome &outcome : outcomes) {
        writes += outcome.writes;
        failedSends += outcome.failedSends;
        queuesEmptied = queuesEmptied && outcome.queueEmptied;
        sessions += outcome.sessions;
    }
    const int onServer = cluster.value(QStringLiteral("SELECT count(*) FROM dravo_runs")).toInt() - sessionsBefore;
    const int finished =
        cluster.value(QStringLiteral("SELECT count(*) FROM dravo_runs WHERE end_reason = 'operator'")).toInt() - sessionsBefore;
    // Looks at every session on the server, the earlier ones included.
    const int wrongRows = cluster.value(QStringLiteral("SELECT count(*) FROM (SELECT run_id FROM dravo_run_rows GROUP BY run_id "
                                                       "HAVING count(*) <> 10) AS wrong")).toInt();
    const double steadySeconds = std::chrono::duration<double>(plan.burstAt - seconds(1) - plan.writeEvery).count();
    // CPU seconds used per second and press. With the default times the span is 24 s: 2.4 s of CPU
    // time for 50 presses gives 0.002, printed as 2 ms a second per press and 10 % of one core.
    const double cpuPerPress = (cpuAtBurst - cpuAtStart) / steadySeconds / plan.presses;
    const double p99 = percentile(steadyLags, 0.99);
    // Fewer sessions on the server than were made would mean one was lost, more that one was
    // stored twice; the finished count shows that each closing write arrived as well.
    const bool everyRecordOnce = queuesEmptied && onServer == sessions.size() && finished == sessions.size() && wrongRows == 0;

    std::printf("%d presses, one write every %lld s each, all ending a session at %lld s, the server restarted at "
                "%lld s for %lld s, %lld s in all\n",
                plan.presses, qlonglong(plan.writeEvery.count()), qlonglong(plan.burstAt.count()),
                qlonglong(plan.restartAt.count()), qlonglong(plan.serverAway.count()), qlonglong(plan.length.count()));
    std::printf("board lag, press's change to the board's reading: p50 %.0f ms, p99 %.0f ms, max %.0f ms (%zu changes seen)\n",
                percentile(steadyLags, 0.5), p99, percentile(steadyLags, 1.0), steadyLags.size());
    std::printf("  around the restart: p50 %.0f ms, max %.0f ms (%zu changes seen)\n", percentile(afterRestartLags, 0.5),
                percentile(afterRestartLags, 1.0), afterRestartLags.size());
    std::printf("records written: %d (%.1f/s), sends refused while the server was away: %d\n", writes,
                writes / std::chrono::duration<double>(plan.length).count(), failedSends);
    std::printf("server CPU: %.2f ms a second per press (%.1f %% of one core for %d presses)\n", cpuPerPress * 1000,
                cpuPerPress * plan.presses * 100, plan.presses);
    std::printf("sessions: %lld made, %d on the server, %d finished there, %d with other than ten rows, queues %s\n",
                qlonglong(sessions.size()), onServer, finished, wrongRows, queuesEmptied ? "empty" : "NOT empty");
    // The lags around the restart are printed but do not decide the result.
    const bool ok = everyRecordOnce && p99 < 1000;
    std::printf("%s\n", ok ? "every record once, lag p99 under 1 s" : "FAILED");
    return ok ? 0 : 1;
}
