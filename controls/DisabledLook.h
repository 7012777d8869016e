#pragma once

class QWidget;

namespace dravo {

// The classic look of a control that cannot be used: a control disabled itself draws its
// text in the grey of disabled text (clGrayText) on its own background, so the operator
// sees at once that it takes no input; one out of reach only because the panel holding
// it is disabled, or because it is read-only, looks as it always does.
//
// Follows the control from now on: its enabled state changing, or its colours set anew
// (call refreshDisabledLook after setting them).
void followDisabledLook(QWidget &control);
void refreshDisabledLook(QWidget &control);

} // namespace dravo
