#pragma once

#include "controls/Colors.h"

#include <QFrame>

// A panel with a raised outer bevel, a border and a lowered inner bevel, 2 pixels each.
class TPanel : public QFrame
{
public:
    TPanel(QWidget *parent, const QString &name, TColor background);

protected:
    void paintEvent(QPaintEvent *event) override;
};
