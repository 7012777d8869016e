#pragma once

#include "controls/DialogWithoutEscape.h"

// The about box, shown modally from the help menu.
class AboutBox : public DialogWithoutEscape
{
public:
    explicit AboutBox(QWidget *parent);

protected:
    void showEvent(QShowEvent *event) override;
};
