#pragma once

#include "run/RunModel.h"

#include <array>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QWidget;

namespace dravo {

class BevelPanel;
class CheckMenuItem;
class Selector;
class TextField;

// The main window's controls by role. Their object names (Edit1, ComboBox3, BitBtn6,
// com1port, ...) are the names the operators' layout gives them, and stay as they are.
struct MainControls
{
    // Counting panel.
    BevelPanel *countingPanel;
    TextField *runField;
    Selector *bundleSizeSelector;
    Selector *formatSelector;
    TextField *countField;
    TextField *countedBundlesField;
    TextField *remainingField;
    TextField *bundlesField;
    TextField *remainderField;
    TextField *linearMetresField;
    TextField *squareMetresField;
    // The job's name and order number, under the run's figures.
    QLabel *jobLabel;

    // Destinations panel.
    BevelPanel *destinationsPanel;
    std::array<Selector *, destinationRowCount> destinationSelectors;
    std::array<TextField *, destinationRowCount> quantityFields;
    TextField *totalField;
    TextField *differenceField;
    QPushButton *listButton;
    QPushButton *rowsResetButton;

    // Under the counting panel.
    QPushButton *modeButton;
    QPushButton *zeroButton;
    QPushButton *exitButton;

    QMenuBar *menuBar;
    QAction *journalItem;
    QAction *jobItem;
    QAction *continueJobItem;
    QAction *goodFromHereItem;
    QAction *exitItem;
    QMenu *portMenu;
    CheckMenuItem *com1Item;
    CheckMenuItem *com2Item;
    QAction *portDeviceItem;
    CheckMenuItem *keepLastRunItem;
    CheckMenuItem *signalItem;
    QAction *bigFiguresItem;
    QAction *helpTopicItem;
    QAction *messagesItem;
    QAction *aboutItem;
};

// Builds the controls at their places in a client area of 700 × 380 pixels, with their
// looks and the Tab order; the menu bar goes to the window. Nothing behaves yet.
MainControls buildMainControls(QWidget &window, QWidget &clientArea);

} // namespace dravo
