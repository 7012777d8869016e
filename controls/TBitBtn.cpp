/*
 * Builds a push button that looks up OnClick at each click, so handlers may be assigned after
 * construction.
 */
#include "controls/TBitBtn.h"

#include "controls/ErrorReport.h"

TBitBtn::TBitBtn(QWidget *parent, const QString &name, const QString &caption) : QPushButton(caption, parent)
{
    setObjectName(name);
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { runHandler(OnClick); });
}
