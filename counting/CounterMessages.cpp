/*
 * Turns the port's bytes into messages and writes their numbers into the form's fields. Bytes go
 * through m_framer; messages come back either from feed() or through its idle callback, and both
 * ways lead to handleMessage and then recompute. The fields themselves hold the figures: later
 * steps read back the texts that earlier ones wrote, so the order of writes matters.
 */
#include "counting/CounterMessages.h"

#include "controls/ErrorReport.h"
#include "controls/TComboBox.h"
#include "controls/TEdit.h"
#include "counting/Metres.h"
#include "counting/RunFigures.h"
#include "port/TBComPort.h"
#include "textconv/Exception.h"
#include "textconv/FieldText.h"
#include "ui/MainUnit.h"
#include "ui/StatusLine.h"

using namespace fieldtext;

CounterMessages::CounterMessages(TForm1 &form) : m_form(form)
{
    // The callbacks capture this, so the object must stay at its address while the framer can call
    // them.
    m_framer.onIdleMessage = [this](const QByteArray &message) {
        const ErrorRoute toStatus([this](const QString &text) { reportToStatus(text); });
        runHandler([&] { handleMessage(message); });
        runHandler([&] { recompute(); });
    };
    m_framer.onOverflow = [this](const QString &text) { reportToStatus(text); };
}

void CounterMessages::BComPort1RxChar(TBComPort *Sender, int Count)
{
    // The device keeps sending: its errors, and those of the change handlers its writes
    // set off, are shown in the status line and counting goes on.
    const ErrorRoute toStatus([this](const QString &text) { reportToStatus(text); });
    QByteArray bytes;
    try {
        bytes = Sender->ReadStr(Count);
    } catch (const Exception &e) {
        reportToStatus(e.message());
        return;
    }
    for (const QByteArray &message : m_framer.feed(bytes))
        runHandler([&] { handleMessage(message); });
    runHandler([&] { recompute(); });
}

void CounterMessages::deviceLost(const QString &message)
{
    // Bytes from before the loss must not be joined to the first message after it.
    m_framer.clear();
    reportToStatus(message);
}

void CounterMessages::resetLine()
{
    m_framer.clear();
}

void CounterMessages::handleMessage(const QByteArray &message)
{
    TForm1 &f = m_form;
    const QString text = QString::fromLatin1(message);

    const qsizetype length = text.indexOf(QLatin1String("ME"));
    if (length >= 0) {
        // The number runs to the end of the text and is parsed before any write: ME5EX7 fails on
        // 5EX7, leaving the metres and the copies untouched.
        const qint32 count = StrToInt(text.mid(length + 2));
        f.Edit3->SetText(FloatToStr(linearMetres(count)));
        f.Edit3->SetText(decimalText(double(StrToFloat(f.Edit3->Text()))));
        // The square metres come from the two-decimal linear text, as the operator sees it.
        const long double linear = StrToFloat(f.Edit3->Text());
        f.Edit7->SetText(FloatToStr(squareMetres(StrToInt(f.ComboBox2->Text()), linear)));
        f.Edit7->SetText(decimalText(double(StrToFloat(f.Edit7->Text()))));
    }

    const qsizetype copies = text.indexOf(QLatin1String("EX"));
    if (copies >= 0)
        f.Edit2->SetText(IntToStr(StrToInt(text.mid(copies + 2))));
}

void CounterMessages::recompute()
{
    TForm1 &f = m_form;
    f.runFigures().updateRemaining();
    // Edit2 is read back here, so this must follow handleMessage's write of the copies.
    f.Edit6->SetText(WholeQuotient(StrToInt(f.Edit2->Text()), StrToInt(f.ComboBox1->Text())));
}

void CounterMessages::reportToStatus(const QString &message)
{
    m_form.Status->showError(message);
}
