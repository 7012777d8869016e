#pragma once

#include "counting/Modes.h"

#include <QObject>
#include <QString>

class QAction;
class QPushButton;

namespace dravo {

class CheckMenuItem;
class RunModel;
class Selector;
class TextField;

// The controls the two modes lock and unlock, the port choice, and what the zero button clears.
struct ModeControls
{
    QPushButton &modeButton;
    QPushButton &zeroButton;
    Selector &bundleSize;
    Selector &format;
    QAction &portMenu;
    CheckMenuItem &com1Item;
    CheckMenuItem &com2Item;
    TextField &run;
};

// The mode button's captions: the button shows the mode.
QString readyCaption();
QString countingCaption();

// The mode button and what the modes lock: the settings can change only in Ready, and the
// port to count on is the one checked in the port menu.
class ModeView : public QObject
{
    Q_OBJECT
public:
    ModeView(const ModeControls &controls, Modes &modes, RunModel &model);

    void toggleMode();
    // Run, count and both metres to "0"; the figures computed from them stay until next time.
    void zeroFigures();
    // A click on a port item: it becomes the only one checked; the checked one stays as it is.
    void choosePort(CheckMenuItem &item);

private:
    void show(Modes::Mode mode);
    QString chosenPort() const;

    ModeControls m_controls;
    Modes &m_modes;
    RunModel &m_model;
};

} // namespace dravo
