/*
 * Wraps the platform's style and replaces one standard icon, the menu bar's extension arrow, with
 * a drawn one; other icons go to QProxyStyle unchanged.
 */
#include "ui/ProgramStyle.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyleOption>

namespace {

// The chevron of a menu bar too narrow for its menus (ours never is).
QIcon extensionChevron(const QPalette &palette)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QPen(palette.color(QPalette::ButtonText), 1.5));
    p.setRenderHint(QPainter::Antialiasing);
    for (const qreal x : {4.0, 9.0}) {
        p.drawLine(QPointF(x, 4), QPointF(x + 3, 8));
        p.drawLine(QPointF(x + 3, 8), QPointF(x, 12));
    }
    return QIcon(pixmap);
}

} // namespace

QIcon ProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    // Qt may ask without a style option; the application's palette then supplies the arrow's
    // colour.
    if (icon == SP_ToolBarHorizontalExtensionButton)
        return extensionChevron(option ? option->palette : QApplication::palette());
    return QProxyStyle::standardIcon(icon, option, widget);
}

void ProgramStyle::apply()
{
    // The cast finds a ProgramStyle already in place, so a repeated call changes nothing.
    // QApplication takes ownership of the new style.
    if (!qobject_cast<ProgramStyle *>(QApplication::style()))
        QApplication::setStyle(new ProgramStyle);
}
