/*
 * Lays out a dialog of fixed size by hand, in pixels: a picture on the left, and a column on the
 * right with a text, the version and a closing button. The constructor builds everything once as
 * children of the dialog, which deletes them with itself; the position on screen is settled at
 * showing.
 */
#include "operator/AboutBox.h"

#include "controls/Buttons.h"
#include "controls/Colour.h"
#include "controls/Fonts.h"
#include "controls/Pictures.h"
#include "controls/WindowPlacement.h"
#include "textconv/ErrorRoute.h"
#include "textconv/Wording.h"

#include <QLabel>

namespace dravo {

AboutBox::AboutBox(QWidget *parent) : DialogWithoutEscape(parent)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(wording("AboutBox", "О программе"));
    setWindowIcon(programIcon());
    // CustomizeWindowHint turns off the default title bar hints, so just the title, system menu
    // and close button named here are asked for.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    // The picture takes 329 of the 453 pixels across; the labels start at 334 and end at 449. A
    // change of size means moving the children too, as no layout does it.
    setFixedSize(453, 241);
    setFont(windowFont(11));
    setWindowColours(*this, Colour::ButtonFace, Colour::Navy);

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setGeometry(0, 0, 329, 241);
    picture->setScaledContents(true);
    // Kept at 24 bits per pixel: converted to the screen's 32 it would take a third more memory.
    picture->setPixmap(QPixmap::fromImage(aboutPicture(), Qt::NoFormatConversion));

    auto *purpose = new QLabel(wording("AboutBox", "Программа для учета бумаги и подсчета количества экземпляров газет"), this);
    purpose->setObjectName(QStringLiteral("Label1"));
    purpose->setGeometry(334, 8, 115, 73);
    purpose->setWordWrap(true);
    purpose->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // The package's version, in the free space between the text and the button.
    auto *version = new QLabel(wording("AboutBox", "Версия %1").arg(QStringLiteral(DRAVO_VERSION)), this);
    version->setObjectName(QStringLiteral("versionLabel"));
    // Ends at 201, above the button's top at 208.
    version->setGeometry(334, 184, 115, 17);
    version->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    QPushButton *closeButton = placeButton(this, QStringLiteral("BitBtn1"), wording("AboutBox", "Закрыть"), {344, 208, 89, 25});
    connectHandler(closeButton, &QPushButton::clicked, this, [this] { close(); });
}

void AboutBox::showEvent(QShowEvent *event)
{
    // The base class may place the dialog itself while handling this event, so centring comes
    // after it.
    QDialog::showEvent(event);
    centreOnScreen(*this);
}

} // namespace dravo
