#include "history/HistoryReader.h"

#include "textconv/Exception.h"

#include <QThread>

namespace dravo {

namespace {

// Long enough for a read of the press's own file to end as a rule, short enough to be
// unnoticed when a server holds one up.
constexpr std::chrono::milliseconds readerPatience{200};

bool interrupted()
{
    return QThread::currentThread()->isInterruptionRequested();
}

} // namespace

// Lives on the reading thread, with the source and its connection.
class HistoryReading : public QObject
{
    Q_OBJECT
public:
    explicit HistoryReading(HistoryReader::SourceMaker makeSource) : m_makeSource(std::move(makeSource)) {}

    void readRuns(int request, const std::atomic<int> &latest, const QDateTime &from, const QDateTime &to,
                  const ShiftCalendar &calendar)
    {
        if (request != latest)
            return;
        RunsRead read;
        try {
            read.runs = source().runsStartedBetween(from, to);
            for (const RunRecord &run : std::as_const(read.runs)) {
                if (request != latest || interrupted())
                    return;
                if (crossesShifts(run, calendar))
                    read.timelines.insert(run.id, source().samplesOf(run.id));
            }
        } catch (const Exception &e) {
            read = {{}, e.message(), {}};
        }
        if (request == latest)
            emit runsRead(request, read);
    }

    void readSamples(int request, const std::atomic<int> &latest, const QStringList &sessionIds)
    {
        SamplesRead read;
        try {
            for (const QString &id : sessionIds) {
                if (request != latest || interrupted())
                    return;
                if (!read.samples.isEmpty())
                    read.sessionStarts << int(read.samples.size());
                read.samples += source().samplesOf(id);
            }
        } catch (const Exception &e) {
            read = {{}, {}, e.message()};
        }
        if (request == latest)
            emit samplesRead(request, read);
    }

signals:
    void runsRead(int request, const RunsRead &read);
    void samplesRead(int request, const SamplesRead &read);

private:
    HistorySource &source()
    {
        if (!m_source)
            m_source = m_makeSource();
        return *m_source;
    }

    HistoryReader::SourceMaker m_makeSource;
    std::unique_ptr<HistorySource> m_source;
};

HistoryReader::HistoryReader(const QString &threadName, SourceMaker makeSource, QObject *parent)
    : QObject(parent), m_thread(threadName), m_reading(new HistoryReading(std::move(makeSource)))
{
    // Queued to this object's thread, and gone with it: an answer that comes after the
    // window has closed reaches nobody. Checked again here, since a newer request may have
    // been made while the answer was on its way.
    connect(m_reading, &HistoryReading::runsRead, this, [this](int request, const RunsRead &read) {
        if (request == m_latest->runs)
            emit runsRead(read);
    }, Qt::QueuedConnection);
    connect(m_reading, &HistoryReading::samplesRead, this, [this](int request, const SamplesRead &read) {
        if (request == m_latest->samples)
            emit samplesRead(read);
    }, Qt::QueuedConnection);
    m_thread.start(m_reading);
}

HistoryReader::~HistoryReader()
{
    dropAnswers();
    m_thread.stop(readerPatience);
}

void HistoryReader::readRuns(const QDateTime &from, const QDateTime &to, const ShiftCalendar &calendar)
{
    const int request = ++m_requests;
    m_latest->samples = request;
    m_latest->runs = request;
    QMetaObject::invokeMethod(m_reading, [reading = m_reading, latest = m_latest, request, from, to, calendar] {
        reading->readRuns(request, latest->runs, from, to, calendar);
    }, Qt::QueuedConnection);
}

void HistoryReader::readSamples(const QStringList &sessionIds)
{
    const int request = ++m_requests;
    m_latest->samples = request;
    QMetaObject::invokeMethod(m_reading, [reading = m_reading, latest = m_latest, request, sessionIds] {
        reading->readSamples(request, latest->samples, sessionIds);
    }, Qt::QueuedConnection);
}

void HistoryReader::dropAnswers()
{
    const int request = ++m_requests;
    m_latest->runs = request;
    m_latest->samples = request;
}

} // namespace dravo

#include "HistoryReader.moc"
