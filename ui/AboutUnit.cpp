/*
 * Builds a fixed-size modal dialog with a picture, a short text and a close button, all laid out
 * by hand in the constructor. The controls are children of the dialog, so Qt deletes them with it.
 * TForm1::aboutClick runs it with exec(), and showEvent centres it afresh at each showing.
 */
#include "ui/AboutUnit.h"

#include "controls/Colors.h"
#include "controls/Fonts.h"
#include "controls/TBitBtn.h"
#include "ui/Pictures.h"
#include "ui/WindowPlacement.h"

#include <QLabel>

TForm2::TForm2(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("О программе"));
    setWindowIcon(programIcon());
    // CustomizeWindowHint drops Qt's default title bar buttons, so every one that is wanted has to
    // be named here.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(453, 241);
    setFont(windowFont(11));
    setWindowColours(*this, TColor::clBtnFace, TColor::clNavy);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 329, 241);
    Image1->setScaledContents(true);
    Image1->setPixmap(QPixmap::fromImage(aboutPicture()));

    Label1 = new QLabel(QStringLiteral("Программа для учета бумаги и подсчета количества экземпляров газет"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(334, 8, 115, 73);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    BitBtn1 = new TBitBtn(this, QStringLiteral("BitBtn1"), QStringLiteral("Закрыть"));
    BitBtn1->setGeometry(344, 208, 89, 25);
    BitBtn1->OnClick = [this] { close(); };
}

void TForm2::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    centreOnScreen(*this);
}
