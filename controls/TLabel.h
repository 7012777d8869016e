#pragma once

#include "controls/Colors.h"

#include <QLabel>

// A caption at a fixed place that takes the size of its text.
class TLabel : public QLabel
{
public:
    TLabel(QWidget *parent, const QString &name, const QString &caption, int left, int top);

    void SetFontColor(TColor color);
};
