#include "counting/Modes.h"

#include "controls/CheckMenuItem.h"
#include "controls/ErrorReport.h"
#include "controls/Selector.h"
#include "counting/StatusSink.h"
#include "controls/TextField.h"
#include "counting/CounterChannel.h"
#include "port/PortDevices.h"
#include "port/PortError.h"
#include "run/RunModel.h"

#include <QPushButton>

QString readyCaption()
{
    return QStringLiteral("   Готов    ");
}

QString countingCaption()
{
    return QStringLiteral("    Счет    ");
}

Modes::Modes(const ModeControls &controls, RunModel &model, CounterChannel &channel, StatusSink &status,
             std::chrono::milliseconds lookForReturnEvery)
    : m_controls(controls), m_model(model), m_channel(channel), m_status(status)
{
    m_lookForReturn.setInterval(lookForReturnEvery);
    connect(&m_lookForReturn, &QTimer::timeout, this, [this] { lookForReturn(); });
    connectHandler(&m_controls.modeButton, &QPushButton::clicked, this, [this] { toggleMode(); });
    connectHandler(&m_controls.zeroButton, &QPushButton::clicked, this, [this] { zeroFigures(); });
    for (CheckMenuItem *item : {&m_controls.com1Item, &m_controls.com2Item})
        connectHandler(item, &CheckMenuItem::clicked, this, [this, item] { choosePort(*item); });
    connect(&m_channel, &CounterChannel::lost, this, [this] { deviceLost(); });
}

void Modes::toggleMode()
{
    if (m_mode == Mode::Ready)
        enterCounting();
    else
        enterReady();
}

void Modes::enterCounting()
{
    const ModeControls &c = m_controls;
    m_mode = Mode::Counting;
    c.modeButton.setText(countingCaption());
    // Both checked: COM2, as the later of the two; neither: the port of the last session.
    for (const CheckMenuItem *item : {&c.com1Item, &c.com2Item}) {
        if (item->isOn())
            m_channel.setPortName(item->data().toString());
    }
    try {
        m_channel.open();
    } catch (...) {
        // Nothing is counted without a port: back to Ready at once, and the next press
        // tries again.
        enterReady();
        throw;
    }
    m_status.sessionStarted();
    applyCountingLocks();
    m_sessionOpen = true;
    emit countingStarted(m_channel.portName(), m_channel.devicePath());
}

void Modes::enterReady()
{
    const ModeControls &c = m_controls;
    m_lookForReturn.stop();
    closePort(Ending::ByOperator);
    m_mode = Mode::Ready;
    c.modeButton.setText(readyCaption());
    c.bundleSize.setEnabled(true);
    c.format.setEnabled(true);
    c.zeroButton.setEnabled(true);
    c.portMenu.setEnabled(true);
    c.run.setReadOnly(false);
    emit locksApplied(Mode::Ready);
    m_status.readyEntered();
}

void Modes::applyCountingLocks()
{
    const ModeControls &c = m_controls;
    c.bundleSize.setEnabled(false);
    c.format.setEnabled(false);
    c.zeroButton.setEnabled(false);
    c.portMenu.setEnabled(false);
    c.run.setReadOnly(true);
    emit locksApplied(Mode::Counting);
}

void Modes::closePort(Ending ending)
{
    if (m_channel.isOpen())
        m_channel.close();
    endSession(ending);
}

void Modes::endSession(Ending ending)
{
    if (!std::exchange(m_sessionOpen, false))
        return;
    emit countingEnded(ending);
}

void Modes::deviceLost()
{
    endSession(Ending::DeviceLost);
    if (m_mode == Mode::Counting)
        m_lookForReturn.start();
}

void Modes::lookForReturn()
{
    try {
        m_channel.open();
    } catch (const PortError &) {
        // Not back yet; the loss stays in view meanwhile.
        return;
    }
    m_lookForReturn.stop();
    m_status.showNotice(QStringLiteral("Связь с портом %1 восстановлена, счет продолжается").arg(portCalled(m_channel.portName(), m_channel.devicePath())));
    m_sessionOpen = true;
    emit countingStarted(m_channel.portName(), m_channel.devicePath());
}

void Modes::zeroFigures()
{
    m_controls.run.write(QStringLiteral("0"));
    m_model.zeroCounter();
}

void Modes::choosePort(CheckMenuItem &item)
{
    if (item.isOn())
        return;
    m_controls.com1Item.setOn(&item == &m_controls.com1Item);
    m_controls.com2Item.setOn(&item == &m_controls.com2Item);
}

void Modes::closePortAtExit()
{
    closePort(Ending::ProgramClosed);
}
