#pragma once

#include <QDialog>

class QLabel;
class TBitBtn;

// The about box, shown modally from the help menu.
class TForm2 : public QDialog
{
public:
    explicit TForm2(QWidget *parent = nullptr);

    QLabel *Image1;
    QLabel *Label1;
    TBitBtn *BitBtn1;

protected:
    void showEvent(QShowEvent *event) override;
};
