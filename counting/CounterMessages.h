#pragma once

#include "counting/MessageFramer.h"

#include <QByteArray>

class TBComPort;
class TForm1;

// Turns what the counter device sends into the count and metres fields. Every read is
// framed into messages; errors of device data go to the status line, never to a modal box.
class CounterMessages
{
public:
    explicit CounterMessages(TForm1 &form);

    void BComPort1RxChar(TBComPort *Sender, int Count);
    void deviceLost(const QString &message);

    // Forgets a partial message (the port opens or closes).
    void resetLine();

    // One message, decoded as the device's text: "ME" length first, then "EX" copies.
    void handleMessage(const QByteArray &message);
    // Remaining and counted bundles from the current texts.
    void recompute();

private:
    void reportToStatus(const QString &message);

    TForm1 &m_form;
    MessageFramer m_framer;
};
