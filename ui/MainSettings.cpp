/*
 * Passes each setting straight to or from the control that shows it, with no copy held in between.
 * The run travels as raw text, while bundle size and format travel as positions in their lists:
 * index 1 of ComboBox1 is "100", so reordering the items in TForm1 would change what a saved index
 * means.
 */
#include "ui/MainSettings.h"

#include "controls/TComboBox.h"
#include "controls/TEdit.h"
#include "controls/TMenuItem.h"
#include "ui/MainUnit.h"

bool MainSettings::keepLastRun() const { return m_form.CheckBox1->Checked(); }
void MainSettings::setKeepLastRun(bool checked) { m_form.CheckBox1->SetChecked(checked); }
QString MainSettings::runText() const { return m_form.Edit1->Text(); }
void MainSettings::setRunText(const QString &text) { m_form.Edit1->SetText(text); }
int MainSettings::bundleSizeIndex() const { return m_form.ComboBox1->ItemIndex(); }
void MainSettings::setBundleSizeIndex(int index) { m_form.ComboBox1->SetItemIndex(index); }
bool MainSettings::com1Checked() const { return m_form.com1port->Checked(); }
void MainSettings::setCom1Checked(bool checked) { m_form.com1port->SetChecked(checked); }
bool MainSettings::com2Checked() const { return m_form.COM2port->Checked(); }
void MainSettings::setCom2Checked(bool checked) { m_form.COM2port->SetChecked(checked); }
int MainSettings::formatIndex() const { return m_form.ComboBox2->ItemIndex(); }
void MainSettings::setFormatIndex(int index) { m_form.ComboBox2->SetItemIndex(index); }
