/*
 * Hands Qt's requests for hints, drawing, sizes and icons to the wrapped "Windows" style, except
 * for a few cases that the overrides answer or adjust. The style keeps no state of its own: item
 * heights are asked of the Selector at each measurement, and colours come from the palette at
 * hand.
 */
#include "controls/ProgramStyle.h"

#include "controls/Selector.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyleFactory>
#include <QStyleOption>

namespace dravo {

namespace {

// The chevron of a menu bar too narrow for its menus (ours never is).
QIcon extensionChevron(const QPalette &palette)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QPen(palette.color(QPalette::ButtonText), 1.5));
    p.setRenderHint(QPainter::Antialiasing);
    // Two arrowheads side by side, the first from x 4 to 7 and the second from x 9 to 12, with
    // their tips at y 8.
    for (const qreal x : {4.0, 9.0}) {
        p.drawLine(QPointF(x, 4), QPointF(x + 3, 8));
        p.drawLine(QPointF(x + 3, 8), QPointF(x, 12));
    }
    return QIcon(pixmap);
}

// Disabled only because a panel holding it is.
bool outOfReachThroughItsPanel(const QWidget *widget)
{
    // Qt sets WA_ForceDisabled on a widget disabled by its own setEnabled(false), so a disabled
    // widget without it got that state from an ancestor. Null counts as not out of reach.
    return widget && !widget->isEnabled() && !widget->testAttribute(Qt::WA_ForceDisabled);
}

} // namespace

ProgramStyle::ProgramStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))) {}

int ProgramStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                            QStyleHintReturn *returnData) const
{
    if (hint == SH_EtchDisabledText || hint == SH_DitherDisabledText)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void ProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                 const QWidget *widget) const
{
    // A selector's arrow would be drawn greyed; everything else follows the palette.
    if (element == PE_IndicatorArrowDown && option->type == QStyleOption::SO_Default
        && outOfReachThroughItsPanel(widget)) {
        // The option is const, so a copy carries the changed state. Copying just the QStyleOption
        // part loses nothing, because the condition admits only plain SO_Default options.
        QStyleOption enabled(*option);
        enabled.state |= State_Enabled;
        QProxyStyle::drawPrimitive(element, &enabled, painter, widget);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

QSize ProgramStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                     const QWidget *widget) const
{
    QSize sized = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_ItemViewItem) {
        // Only the height is replaced: 80 × 17 with an item height of 20 becomes 80 × 20. A height
        // of 0 keeps the base style's size.
        if (const int height = Selector::itemHeightOfList(widget); height > 0)
            sized.setHeight(height);
    }
    return sized;
}

QIcon ProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    if (icon == SP_ToolBarHorizontalExtensionButton)
        return extensionChevron(option ? option->palette : QApplication::palette());
    return QProxyStyle::standardIcon(icon, option, widget);
}

void ProgramStyle::apply()
{
    // A second call finds the style in place and does nothing. QApplication takes ownership of the
    // new one.
    if (!qobject_cast<ProgramStyle *>(QApplication::style()))
        QApplication::setStyle(new ProgramStyle);
}

} // namespace dravo
