#pragma once

#include "controls/DialogWithoutEscape.h"

namespace dravo {

// The about box, shown modally from the help menu.
class AboutBox : public DialogWithoutEscape
{
public:
    explicit AboutBox(QWidget *parent);

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace dravo
