#include "counting/Modes.h"

#include "controls/TBitBtn.h"
#include "controls/TComboBox.h"
#include "controls/TEdit.h"
#include "controls/TMenuItem.h"
#include "controls/TPanel.h"
#include "counting/CounterMessages.h"
#include "port/TBComPort.h"
#include "ui/MainUnit.h"
#include "ui/StatusLine.h"

#include <QMenu>

namespace {

const QString countingCaption = QStringLiteral("    Счет    ");

} // namespace

QString readyCaption()
{
    return QStringLiteral("   Готов    ");
}

bool Modes::isReady() const
{
    return m_form.BitBtn1->text() == readyCaption();
}

void Modes::BitBtn1Click()
{
    TForm1 &f = m_form;
    if (!isReady()) {
        if (f.BComPort1->Connected()) {
            f.BComPort1->Close();
            f.counterMessages().resetLine();
        }
        enterReady();
        return;
    }

    f.BitBtn1->setText(countingCaption);
    if (f.com1port->Checked())
        f.BComPort1->setPort(f.com1port->text());
    if (f.COM2port->Checked())
        f.BComPort1->setPort(f.COM2port->text());
    f.counterMessages().resetLine();
    try {
        f.BComPort1->Open();
    } catch (...) {
        // Nothing is counted without a port: back to Ready at once, and the next press
        // tries again.
        enterReady();
        throw;
    }
    f.Status->clearError();
    applyCountingLocks();
}

void Modes::enterReady()
{
    TForm1 &f = m_form;
    f.BitBtn1->setText(readyCaption());
    f.ComboBox1->setEnabled(true);
    f.ComboBox2->setEnabled(true);
    f.BitBtn3->setEnabled(true);
    f.Comport->menuAction()->setEnabled(true);
    f.Edit1->setReadOnly(false);
    f.Panel3->setEnabled(true);
    for (TEdit *quantity : f.RowQuantity)
        quantity->setReadOnly(false);
    for (TEdit *quantity : f.RowQuantity)
        quantity->SetColor(TColor::clInfoBk);
    f.BitBtn5->setEnabled(true);
    f.BitBtn6->setEnabled(true);
}

void Modes::applyCountingLocks()
{
    TForm1 &f = m_form;
    f.ComboBox1->setEnabled(false);
    f.ComboBox2->setEnabled(false);
    f.BitBtn3->setEnabled(false);
    f.Comport->menuAction()->setEnabled(false);
    f.Edit1->setReadOnly(true);
    for (TEdit *quantity : f.RowQuantity)
        quantity->setReadOnly(true);
    f.Panel3->setEnabled(false);
}

void Modes::BitBtn3Click()
{
    TForm1 &f = m_form;
    f.Edit1->SetText(QStringLiteral("0"));
    f.Edit2->SetText(QStringLiteral("0"));
    f.Edit3->SetText(QStringLiteral("0"));
    f.Edit7->SetText(QStringLiteral("0"));
}

void Modes::com1portClick()
{
    if (!m_form.com1port->Checked()) {
        m_form.com1port->SetChecked(true);
        m_form.COM2port->SetChecked(false);
    }
}

void Modes::COM2portClick()
{
    if (!m_form.COM2port->Checked()) {
        m_form.COM2port->SetChecked(true);
        m_form.com1port->SetChecked(false);
    }
}

void Modes::closePortAtExit()
{
    if (m_form.BComPort1->Connected()) {
        m_form.BComPort1->Close();
        m_form.counterMessages().resetLine();
    }
}
