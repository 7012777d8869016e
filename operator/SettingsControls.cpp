/*
 * Passes the last parameters straight to and from the window's controls, keeping no copy: a getter
 * reads what the control holds at that moment, and a setter changes the control itself.
 */
#include "operator/SettingsControls.h"

#include "controls/CheckMenuItem.h"
#include "controls/Selector.h"
#include "controls/TextField.h"

namespace dravo {

bool SettingsControls::keepLastRun() const { return m_keepLastRun.isOn(); }
void SettingsControls::setKeepLastRun(bool checked) { m_keepLastRun.setOn(checked); }
QString SettingsControls::runText() const { return m_run.text(); }
void SettingsControls::setRunText(const QString &text) { m_run.write(text); }
int SettingsControls::bundleSizeIndex() const { return m_bundleSize.position(); }
// The choice is kept as a place in the list, not as its text, so the order of the selector's
// entries gives a stored number its meaning.
void SettingsControls::setBundleSizeIndex(int index) { m_bundleSize.choose(index); }
bool SettingsControls::com1Checked() const { return m_com1.isOn(); }
// Setting one port item does not uncheck the other; that exclusion is made in
// ModeView::choosePort, for clicks only.
void SettingsControls::setCom1Checked(bool checked) { m_com1.setOn(checked); }
bool SettingsControls::com2Checked() const { return m_com2.isOn(); }
void SettingsControls::setCom2Checked(bool checked) { m_com2.setOn(checked); }
int SettingsControls::formatIndex() const { return m_format.position(); }
void SettingsControls::setFormatIndex(int index) { m_format.choose(index); }

} // namespace dravo
