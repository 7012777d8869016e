#pragma once

#include <QDialog>

class QLabel;

// The about box, shown modally from the help menu.
class AboutBox : public QDialog
{
public:
    explicit AboutBox(QWidget *parent);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_picture;
};
