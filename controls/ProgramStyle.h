#pragma once

#include <QProxyStyle>

namespace dravo {

// The classic Windows look the layout was drawn for: Qt's own "Windows" style, with
// - disabled text plain grey instead of etched (the controls' palettes give the grey),
// - a control out of reach only because its panel is disabled drawn as it always is,
// - the few pictures the style would read from image files drawn in code: reading the
//   first one makes Qt load every image-format plugin, which costs the start dearly,
// - the items of a selector's popup list as high as the selector asks.
class ProgramStyle : public QProxyStyle
{
    Q_OBJECT
public:
    ProgramStyle();

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const override;

    // Makes it the application's style, once.
    static void apply();
};

} // namespace dravo
