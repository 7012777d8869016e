#pragma once

#include <QProxyStyle>

// The platform's style, with the few pictures it would read from image files drawn in
// code instead: reading the first one makes Qt load every image-format plugin, which
// costs the program's start more than anything it shows.
class ProgramStyle : public QProxyStyle
{
    Q_OBJECT
public:
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const override;

    // Makes it the application's style, once.
    static void apply();
};
