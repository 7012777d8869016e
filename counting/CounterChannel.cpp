#include "counting/CounterChannel.h"

#include "counting/LineReader.h"
#include "port/PortError.h"
#include "textconv/Wording.h"

#include <QScopeGuard>

namespace dravo {

CounterChannel::CounterChannel(PortDevices devices, std::chrono::milliseconds quietTime, QObject *parent)
    : QObject(parent), m_devices(devices), m_reader(new LineReader(std::move(devices), quietTime))
{
    m_thread.setObjectName(QStringLiteral("counter-line"));
    // On the line's thread before its first use: its port and timer are made and run there.
    m_reader->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_reader, &QObject::deleteLater);
    // Direct: these run on the line's thread and only fill the mailbox.
    connect(m_reader, &LineReader::read, m_reader,
            [this](quint64 epoch, const LineRead &read) { post({epoch, read}); }, Qt::DirectConnection);
    connect(m_reader, &LineReader::lost, m_reader,
            [this](quint64 epoch, const QString &message) { post({epoch, Loss{message}}); }, Qt::DirectConnection);
    m_thread.start();
}

CounterChannel::~CounterChannel()
{
    disconnect(m_reader, nullptr, m_reader, nullptr);
    // The reader goes with its thread; its port drops the lines as it goes.
    m_thread.quit();
    m_thread.wait();
}

template <typename Work>
auto CounterChannel::onLineThread(Work work)
{
    decltype(work()) result;
    QMetaObject::invokeMethod(m_reader, [&] { result = work(); }, Qt::BlockingQueuedConnection);
    return result;
}

void CounterChannel::setPortName(const QString &name)
{
    if (m_open)
        throw PortError(wording("CounterChannel", "Нельзя менять свойство, пока порт открыт"));
    m_portName = name;
}

QString CounterChannel::devicePath() const
{
    return resolvePortDevice(m_devices, m_portName);
}

void CounterChannel::open()
{
    if (m_open)
        return;
    // Whatever is left of an earlier session is told before a new one begins.
    deliverPosted();
    const auto [error, epoch] = onLineThread([this, name = m_portName] {
        const QString error = m_reader->open(name);
        return std::pair(error, m_reader->epoch());
    });
    if (!error.isEmpty())
        throw PortError(error);
    m_epoch = epoch;
    m_open = true;
}

void CounterChannel::close()
{
    if (!m_open)
        return;
    const auto [error, epoch] = onLineThread([this] {
        const QString error = m_reader->close();
        return std::pair(error, m_reader->epoch());
    });
    if (!error.isEmpty())
        throw PortError(error);
    // Reads the line's thread handed over before the close still count.
    deliverPosted();
    m_epoch = epoch;
    m_open = false;
}

void CounterChannel::receive(const QByteArray &bytes)
{
    QMetaObject::invokeMethod(m_reader, [reader = m_reader, bytes] { reader->take(bytes); }, Qt::QueuedConnection);
}

void CounterChannel::waitForReads()
{
    onLineThread([] { return true; });
    deliverPosted();
}

void CounterChannel::post(Arrival arrival)
{
    bool wake = false;
    {
        const QMutexLocker locker(&m_mailboxLock);
        m_mailbox.push_back(std::move(arrival));
        wake = !std::exchange(m_woken, true);
    }
    if (wake)
        QMetaObject::invokeMethod(this, &CounterChannel::deliverPosted, Qt::QueuedConnection);
}

void CounterChannel::deliverPosted()
{
    std::deque<Arrival> arrived;
    {
        const QMutexLocker locker(&m_mailboxLock);
        arrived.swap(m_mailbox);
        m_woken = false;
    }
    if (!arrived.empty())
        handOver(std::move(arrived));
}

void CounterChannel::handOver(std::deque<Arrival> arrivals)
{
    for (Arrival &arrival : arrivals)
        m_backlog.push_back(std::move(arrival));
    // A receiver may run a nested event loop (a modal box); what arrives meanwhile waits
    // for it to return instead of reaching it again from inside.
    if (m_delivering)
        return;
    m_delivering = true;
    const auto afterDelivery = qScopeGuard([this] { m_delivering = false; });
    while (!m_backlog.empty()) {
        const Arrival next = std::move(m_backlog.front());
        m_backlog.pop_front();
        const auto *read = std::get_if<LineRead>(&next.what);
        if (read)
            m_reader->handedOver(LineReader::weightOf(*read));
        // A session closed meanwhile takes nothing more.
        if (next.epoch != m_epoch)
            continue;
        if (read) {
            emit this->read(*read);
        } else {
            m_open = false;
            emit lost(std::get<Loss>(next.what).message);
        }
    }
}

} // namespace dravo
