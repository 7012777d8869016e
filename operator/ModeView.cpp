/*
 * Turns clicks on the mode button, the zero button and the port items into calls on the modes and
 * the run model, and locks the settings to suit the mode. The controls follow modeEntered rather
 * than the click, so they change only when the mode has really been entered, whoever asked for it.
 */
#include "operator/ModeView.h"

#include "controls/CheckMenuItem.h"
#include "controls/Selector.h"
#include "controls/TextField.h"
#include "run/RunModel.h"
#include "textconv/ErrorRoute.h"
#include "textconv/Wording.h"

#include <QAction>
#include <QPushButton>

namespace dravo {

QString readyCaption()
{
    return wording("ModeView", "   Готов    ");
}

QString countingCaption()
{
    return wording("ModeView", "    Счет    ");
}

ModeView::ModeView(const ModeControls &controls, Modes &modes, RunModel &model)
    : m_controls(controls), m_modes(modes), m_model(model)
{
    connect(&m_modes, &Modes::modeEntered, this, [this](Modes::Mode mode) { show(mode); });
    connectHandler(&m_controls.modeButton, &QPushButton::clicked, this, [this] { toggleMode(); });
    connectHandler(&m_controls.zeroButton, &QPushButton::clicked, this, [this] { zeroFigures(); });
    for (CheckMenuItem *item : {&m_controls.com1Item, &m_controls.com2Item})
        connectHandler(item, &CheckMenuItem::clicked, this, [this, item] { choosePort(*item); });
}

void ModeView::toggleMode()
{
    // The port is read from the menu at the moment counting is asked for; the menu is locked
    // afterwards, so the choice cannot drift from the port in use.
    if (m_modes.mode() == Modes::Mode::Ready)
        m_modes.enterCounting(chosenPort());
    else
        m_modes.enterReady();
}

// Both checked: COM2, as the later of the two; neither: the port of the last session.
QString ModeView::chosenPort() const
{
    QString port;
    for (const CheckMenuItem *item : {&m_controls.com1Item, &m_controls.com2Item}) {
        if (item->isOn())
            port = item->data().toString();
    }
    return port;
}

// The mode button itself stays enabled in both modes, as it is the way back to Ready. The run
// field is made read-only instead of disabled.
void ModeView::show(Modes::Mode mode)
{
    const ModeControls &c = m_controls;
    const bool ready = mode == Modes::Mode::Ready;
    c.modeButton.setText(ready ? readyCaption() : countingCaption());
    c.bundleSize.setEnabled(ready);
    c.format.setEnabled(ready);
    c.zeroButton.setEnabled(ready);
    c.portMenu.setEnabled(ready);
    c.run.setReadOnly(!ready);
}

void ModeView::zeroFigures()
{
    // This clears the run field; the counter's own figures are cleared by the model.
    m_controls.run.write(QStringLiteral("0"));
    m_model.zeroCounter();
}

void ModeView::choosePort(CheckMenuItem &item)
{
    // Returning here keeps one item checked: a click on the checked one must not leave the menu
    // with no port.
    if (item.isOn())
        return;
    // Compared by address: a click on COM2 gives false for COM1 and true for COM2, so the old
    // check goes as the new one comes.
    m_controls.com1Item.setOn(&item == &m_controls.com1Item);
    m_controls.com2Item.setOn(&item == &m_controls.com2Item);
}

} // namespace dravo
