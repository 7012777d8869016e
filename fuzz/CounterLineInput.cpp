#include "fuzz/FuzzInputs.h"

#include "controls/TextField.h"
#include "counting/CounterChannel.h"
#include "testkit/ProgramHarness.h"
#include "textconv/FieldText.h"

#include <QCoreApplication>

namespace dravo {

CounterLineHarness::CounterLineHarness() : m_app(std::make_unique<ProgramHarness>())
{
    // The program's line is quiet at once, so a fuzz input runs at full speed.
    MainWindowSetup setup = m_app->setup();
    setup.quietLineTime = std::chrono::milliseconds(0);
    m_app->start(setup);
}

CounterLineHarness::~CounterLineHarness() = default;

QString CounterLineHarness::run(QByteArrayView data)
{
    m_app->errorBoxes().clear();
    CounterChannel &line = m_app->port();
    QString problem;
    for (qsizetype at = 0; at < data.size() && problem.isEmpty();) {
        const qsizetype readSize = quint8(data[at++]);
        if (readSize == 0) {
            if (const auto message = m_framer.releaseIfQuiet(m_lineTime))
                problem = checkFraming({*message});
        } else {
            const QByteArrayView read = data.sliced(at, std::min(readSize, data.size() - at));
            at += read.size();
            problem = checkFraming(m_framer.feed(read, m_lineTime).messages);
            line.receive(read.toByteArray());
        }
        line.waitForReads();
        problem += checkFigures();
    }
    // The next input starts on a quiet line.
    m_framer.clear();
    QCoreApplication::processEvents();
    return problem;
}

// Whatever the bytes, the framer hands out bounded messages without their carriage returns.
QString CounterLineHarness::checkFraming(const QList<QByteArray> &messages)
{
    for (const QByteArray &message : messages) {
        if (message.contains('\r') || message.size() > MessageFramer::MaxMessageLength)
            return QStringLiteral("framed message %1 bytes long: %2")
                .arg(message.size())
                .arg(QString::fromLatin1(message.toHex()));
    }
    return {};
}

// Device data reports to the status line only, and every figure it writes is a number.
QString CounterLineHarness::checkFigures()
{
    if (!m_app->errorBoxes().isEmpty())
        return QStringLiteral("device data opened an error box: ") + m_app->errorBoxes().join(u'|');
    try {
        fieldtext::parseInteger(m_app->countField().text());
        fieldtext::parseReal(m_app->linearMetresField().text());
        fieldtext::parseReal(m_app->squareMetresField().text());
    } catch (const Exception &e) {
        return QStringLiteral("a figure field holds no number: ") + e.message();
    }
    return {};
}

} // namespace dravo
