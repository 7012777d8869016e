#pragma once

#include <QDialog>

// The about box, shown modally from the help menu.
class AboutBox : public QDialog
{
public:
    explicit AboutBox(QWidget *parent);

protected:
    void showEvent(QShowEvent *event) override;
};
