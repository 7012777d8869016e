/*
 * Reads the shared journal on a thread of its own, so a slow server does not hold up the caller. A
 * request is queued to the Reader, which queries the journal and posts the answer to the context
 * object's thread, where done runs. One Reader serves both kinds of request, so they run one after
 * another over the same journal.
 */
#include "ui/SharedHistory.h"

#include "journal/SharedJournal.h"
#include "textconv/Exception.h"

#include <QObject>

#include <memory>

// Lives on the reading thread; so does its connection to the server.
class SharedHistory::Reader : public QObject
{
public:
    Reader(ServerSettings server, QString press) : m_server(std::move(server)), m_press(std::move(press)) {}

    SharedJournal &journal()
    {
        // Made at the first request and not in the constructor, which runs on the caller's thread.
        // If making it throws, the pointer stays null and the next request tries again.
        if (!m_journal)
            m_journal = std::make_unique<SharedJournal>(m_server, m_press);
        return *m_journal;
    }

private:
    ServerSettings m_server;
    QString m_press;
    std::unique_ptr<SharedJournal> m_journal;
};

SharedHistory::SharedHistory(ServerSettings server, QString press)
    : m_reader(new Reader(std::move(server), std::move(press)))
{
    m_thread.setObjectName(QStringLiteral("shared-history"));
    // moveToThread requires an object without a parent, so the Reader has none and is deleted
    // through the finished signal instead.
    m_reader->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_reader, &QObject::deleteLater);
    m_thread.start();
}

SharedHistory::~SharedHistory()
{
    // A read in progress is waited for, so closing can take as long as that read. The Reader and
    // its journal are then deleted on their own thread before it ends.
    m_thread.quit();
    m_thread.wait();
}

void SharedHistory::readRuns(const QDateTime &from, const QDateTime &to, bool allPresses, QObject *context,
                             std::function<void(const RunsRead &)> done)
{
    // The local copy keeps this out of the lambda, which copies the other arguments as well, so
    // the caller's references need not outlive the call.
    Reader *reader = m_reader;
    QMetaObject::invokeMethod(reader, [=] {
        RunsRead answer;
        try {
            answer.runs = reader->journal().runsStartedBetween(from, to, allPresses);
        } catch (const Exception &e) {
            // A failed read still calls done, with the message in problem and the runs left as
            // they were in a fresh answer.
            answer.problem = e.message();
        }
        QMetaObject::invokeMethod(context, [=] { done(answer); }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
}

void SharedHistory::readSamples(const QString &runId, QObject *context, std::function<void(const SamplesRead &)> done)
{
    Reader *reader = m_reader;
    // Waits its turn behind requests queued earlier, including a long readRuns.
    QMetaObject::invokeMethod(reader, [=] {
        SamplesRead answer;
        try {
            answer.samples = reader->journal().samplesOf(runId);
        } catch (const Exception &e) {
            answer.problem = e.message();
        }
        QMetaObject::invokeMethod(context, [=] { done(answer); }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
}
