#include "fuzz/FuzzInputs.h"

#include "app/Program.h"
#include "controls/ErrorReport.h"
#include "controls/TEdit.h"
#include "counting/CounterMessages.h"
#include "textconv/FieldText.h"
#include "ui/StatusLine.h"

CounterLineHarness::CounterLineHarness()
{
    setDefaultExceptionHandler([this](const QString &message) { m_errorBoxes << message; });
    MainSetup setup;
    setup.dataFolder = m_home.filePath(QStringLiteral("kestrova"));
    setup.ports.dataFolder = setup.dataFolder;
    setup.ports.com1 = m_home.filePath(QStringLiteral("no-ttyS0"));
    setup.ports.com2 = m_home.filePath(QStringLiteral("no-ttyS1"));
    m_program = std::make_unique<Program>(setup);
}

CounterLineHarness::~CounterLineHarness()
{
    m_program.reset();
    setDefaultExceptionHandler({});
}

QString CounterLineHarness::run(QByteArrayView data)
{
    m_framer.clear();
    m_errorBoxes.clear();
    QString problem;
    m_framer.onIdleMessage = [&](const QByteArray &message) { problem += handle({message}); };
    for (qsizetype at = 0; at < data.size() && problem.isEmpty();) {
        const qsizetype readSize = quint8(data[at++]);
        if (readSize == 0) {
            m_framer.flushPending();
            continue;
        }
        const QByteArrayView read = data.sliced(at, std::min(readSize, data.size() - at));
        at += read.size();
        problem += handle(m_framer.feed(read.toByteArray()));
    }
    m_framer.onIdleMessage = {};
    return problem;
}

// As the port's read handler does: device errors go to the status line, never to a box.
QString CounterLineHarness::handle(const QList<QByteArray> &messages)
{
    TForm1 &form = *m_program->Form1;
    CounterMessages &counter = form.counterMessages();
    const ErrorRoute toStatus([&form](const QString &text) { form.Status->showError(text); });
    for (const QByteArray &message : messages) {
        if (message.contains('\r') || message.size() > MessageFramer::MaxMessageLength)
            return QStringLiteral("framed message %1 bytes long: %2").arg(message.size()).arg(QString::fromLatin1(message.toHex()));
        runHandler([&] { counter.handleMessage(message); });
    }
    runHandler([&] { counter.recompute(); });
    if (!m_errorBoxes.isEmpty())
        return QStringLiteral("device data opened an error box: ") + m_errorBoxes.join(u'|');
    try {
        fieldtext::StrToInt(form.Edit2->Text());
        fieldtext::StrToFloat(form.Edit3->Text());
        fieldtext::StrToFloat(form.Edit7->Text());
    } catch (const Exception &e) {
        return QStringLiteral("a figure field holds no number: ") + e.message();
    }
    return {};
}
