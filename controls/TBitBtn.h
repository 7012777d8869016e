#pragma once

#include <QPushButton>
#include <functional>

// A push button with a small picture left of its caption.
class TBitBtn : public QPushButton
{
public:
    TBitBtn(QWidget *parent, const QString &name, const QString &caption);

    std::function<void()> OnClick;
};
