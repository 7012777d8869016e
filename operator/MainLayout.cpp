/*
 * Builds the main window's panels, buttons and menus at fixed pixel positions and returns pointers
 * to them in one MainControls. Each step fills its own part of that struct, and the tab order is
 * chained last because it links controls from three of the steps. No signal is connected here: the
 * controls get their starting texts, typing limits and enabled states, and their behaviour has to
 * be attached by whoever receives the struct.
 */
#include "operator/MainLayout.h"

#include "controls/BevelPanel.h"
#include "controls/Buttons.h"
#include "controls/CheckMenuItem.h"
#include "controls/Fonts.h"
#include "controls/Labels.h"
#include "controls/Pictures.h"
#include "controls/Selector.h"
#include "controls/TextField.h"
#include "operator/ModeView.h"
#include "textconv/Wording.h"

#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace dravo {

namespace {

// The field returned can be typed in and has no limit set here; callers add a limit or make it
// read-only afterwards.
TextField *countingField(QWidget *panel, const QString &name, QRect geometry, const QString &text)
{
    auto *field = new TextField(panel, name);
    field->widget()->setGeometry(geometry);
    field->write(text);
    field->setBackground(Colour::InfoBackground);
    field->setTextColour(Colour::Blue);
    return field;
}

void makeReadOnlyWithoutTabStop(TextField *field)
{
    field->setReadOnly(true);
    // Tab passes the field by, while a click can still put the focus in it.
    field->widget()->setFocusPolicy(Qt::ClickFocus);
}

Selector *countingSelector(QWidget *panel, const QString &name, QRect geometry, const QStringList &items,
                           int chosen)
{
    auto *selector = new Selector(panel, name);
    selector->setGeometry(geometry);
    // The items go in before the choice, because chosen is an index into them.
    selector->setItems(items);
    selector->choose(chosen);
    selector->setColours(Colour::InfoBackground, Colour::Blue);
    selector->setItemHeight(24);
    selector->setCursor(Qt::PointingHandCursor);
    return selector;
}

// The window is the action's parent, as adding an action to a menu does not make the menu its
// owner. Items appear in the order of the calls, so moving a call moves the menu entry.
QAction *menuItem(QWidget &window, QMenu *menu, const QString &name, const QString &caption)
{
    auto *item = new QAction(caption, &window);
    item->setObjectName(name);
    menu->addAction(item);
    return item;
}

void buildCountingPanel(QWidget &clientArea, MainControls &c)
{
    auto *panel = new BevelPanel(&clientArea, QStringLiteral("Panel1"), Colour::MenuBar);
    panel->setGeometry(1, 0, 440, 329);
    // The stand-in face runs wider than the one the panel was laid out for: condensed a
    // little, every caption keeps clear of its field.
    QFont panelFont = windowFont(19);
    panelFont.setStretch(QFont::SemiCondensed);
    panel->setFont(panelFont);
    c.countingPanel = panel;

    // The left-hand fields start at about x 94 and the right-hand ones at 328. Their captions are
    // separate labels placed by hand further down, so a field that is moved needs its caption
    // moved with it.
    c.runField = countingField(panel, "Edit1", {94, 38, 89, 32}, "0");
    c.runField->limitTyping(6);
    // The last argument is a position, not a value: 1 starts this selector on "100", and 0 starts
    // the next one on "84".
    c.bundleSizeSelector = countingSelector(panel, "ComboBox1", {94, 78, 89, 32}, {"50", "100", "150", "200", "250"}, 1);
    c.formatSelector = countingSelector(panel, "ComboBox2", {96, 240, 89, 32}, {"84", "126", "168"}, 0);
    c.countField = countingField(panel, "Edit2", {328, 38, 95, 32}, "0");
    c.countedBundlesField = countingField(panel, "Edit6", {328, 78, 95, 32}, "0");
    c.remainingField = countingField(panel, "Edit10", {328, 120, 95, 32}, "0");
    c.bundlesField = countingField(panel, "Edit4", {94, 118, 89, 32}, "0");
    c.bundlesField->limitTyping(4);
    c.remainderField = countingField(panel, "Edit5", {94, 158, 89, 32}, "0");
    c.linearMetresField = countingField(panel, "Edit3", {328, 238, 95, 32}, "0,00");
    c.linearMetresField->limitTyping(7);
    c.squareMetresField = countingField(panel, "Edit7", {328, 278, 95, 32}, "0,00");
    c.squareMetresField->limitTyping(7);
    // These seven only show figures. The run field is left out, which makes it the one text field
    // on this panel that accepts typing.
    for (TextField *output : {c.countField, c.countedBundlesField, c.remainingField, c.bundlesField,
                              c.remainderField, c.linearMetresField, c.squareMetresField})
        makeReadOnlyWithoutTabStop(output);

    placeLabel(panel, "Label9", wording("MainLayout", "Экземпляров"), 302, 6, Colour::Maroon);
    placeLabel(panel, "Label1", wording("MainLayout", "Тираж"), 26, 46);
    placeLabel(panel, "Label2", wording("MainLayout", "Счет"), 262, 46);
    placeLabel(panel, "Label5", wording("MainLayout", "В пачке"), 14, 78);
    placeLabel(panel, "Label15", wording("MainLayout", "Пачки"), 256, 88);
    placeLabel(panel, "Label4", wording("MainLayout", "Пачек"), 30, 126);
    placeLabel(panel, "Label14", wording("MainLayout", "Осталось"), 224, 128);
    placeLabel(panel, "Label8", wording("MainLayout", "Остаток"), 14, 166);
    // An empty label, 390 by 3 pixels and filled with blue, serves as the dividing line. The
    // palette's Window colour shows because the label is told to fill its own background.
    QLabel *rule = placeLabel(panel, "Label7", "", 32, 202);
    rule->setGeometry(32, 202, 390, 3);
    rule->setAutoFillBackground(true);
    QPalette ruleColour = rule->palette();
    ruleColour.setColor(QPalette::Window, toQColor(Colour::Blue));
    rule->setPalette(ruleColour);
    placeLabel(panel, "Label3", wording("MainLayout", "Метров"), 350, 206, Colour::Maroon);
    // Between the rule and the format, clear of "Метров".
    c.jobLabel = placeLabel(panel, "JobLabel", "", 14, 210);
    // Ends at x 340, ten pixels short of "Метров" at 350. The fixed geometry also gives the label,
    // still empty here, a set width for whatever text it gets later.
    c.jobLabel->setGeometry(14, 210, 326, 24);
    c.jobLabel->setFont(windowFont(13, true));
    placeLabel(panel, "Label12", wording("MainLayout", "Формат"), 14, 246);
    placeLabel(panel, "Label10", wording("MainLayout", "Погонных"), 222, 246);
    placeLabel(panel, "Label11", wording("MainLayout", "Квадратных"), 200, 286);
}

void buildDestinationsPanel(QWidget &clientArea, MainControls &c)
{
    auto *panel = new BevelPanel(&clientArea, QStringLiteral("Panel3"), Colour::ButtonFace);
    // Begins at x 441, exactly where the counting panel ends (1 + 440).
    panel->setGeometry(441, 0, 259, 380);
    c.destinationsPanel = panel;

    placeLabel(panel, "Label19", wording("MainLayout", "Направления"), 20, 8);
    placeLabel(panel, "Label20", wording("MainLayout", "Тираж"), 187, 8);

    const QFont rowFont = windowFont(13, true);
    // The quantity fields' numbers have a gap: row 0 is Edit8 and row 1 is Edit11, as Edit9 and
    // Edit10 belong to other fields. The selectors run evenly, row + 3, from ComboBox3 to
    // ComboBox12. The table needs one entry for each row.
    const int quantityNumbers[] = {8, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    for (int row = 0; row < destinationRowCount; ++row) {
        // Rows follow each other without a gap: row 0 starts at 32 and row 9 at 248, ending at
        // 272, just above the total at 280. A further row would run into the sums.
        const int top = 32 + 24 * row;
        auto *selector = new Selector(panel, QStringLiteral("ComboBox%1").arg(row + 3));
        selector->setGeometry(18, top, 155, 24);
        selector->setFont(rowFont);
        selector->setColours(Colour::InfoBackground, Colour::Navy);
        selector->setItemHeight(16);
        selector->setMaxVisibleItems(10);
        auto *quantity = new TextField(panel, QStringLiteral("Edit%1").arg(quantityNumbers[row]));
        quantity->widget()->setGeometry(190, top, 55, 24);
        quantity->widget()->setFont(rowFont);
        quantity->setTextColour(Colour::Navy);
        quantity->write("0");
        quantity->limitTyping(5);
        // Only the first row starts open; DestinationRowsView opens each later one when the row
        // above it gets a destination.
        const bool enabled = row == 0;
        selector->setEnabled(enabled);
        quantity->setEnabled(enabled);
        // Selector and quantity go in under the same index, which is how other code pairs them as
        // one row.
        c.destinationSelectors[row] = selector;
        c.quantityFields[row] = quantity;
    }

    c.totalField = new TextField(panel, QStringLiteral("Edit20"));
    c.totalField->widget()->setGeometry(180, 280, 65, 24);
    c.differenceField = new TextField(panel, QStringLiteral("Edit9"));
    c.differenceField->widget()->setGeometry(180, 312, 65, 24);
    // Both sums are shown, not typed, so they get the same read-only treatment as the counting
    // panel's outputs.
    for (TextField *sum : {c.totalField, c.differenceField}) {
        sum->widget()->setFont(rowFont);
        sum->setTextColour(Colour::Navy);
        sum->write("0");
        makeReadOnlyWithoutTabStop(sum);
    }
    placeLabel(panel, "Label21", wording("MainLayout", "Итого:"), 131, 288);
    placeLabel(panel, "Label6", wording("MainLayout", "Разница:"), 112, 312);

    c.listButton = placeButton(panel, QStringLiteral("BitBtn5"), wording("MainLayout", "Список направлений"), {20, 336, 153, 25});
    c.rowsResetButton = placeButton(panel, QStringLiteral("BitBtn6"), wording("MainLayout", "Сброс"), {180, 336, 65, 25});
}

void buildButtons(QWidget &clientArea, MainControls &c)
{
    c.modeButton = placeButton(&clientArea, QStringLiteral("BitBtn1"), readyCaption(), {16, 336, 97, 25});
    c.modeButton->setIcon(modeButtonGlyph());
    c.modeButton->setToolTip(wording("MainLayout", "Текущий режим программы. Готовность - все установки сделаны, Счет - "
                                                        "программа ждет информации и ничего менять нельзя"));
    c.modeButton->setCursor(Qt::PointingHandCursor);

    c.zeroButton = placeButton(&clientArea, QStringLiteral("BitBtn3"), wording("MainLayout", "Обнулить"), {120, 336, 97, 25});
    c.zeroButton->setIcon(zeroButtonGlyph());
    c.zeroButton->setToolTip(wording("MainLayout", "Сбросить установки и показания"));
    c.zeroButton->setCursor(Qt::ArrowCursor);
    // Clearing and leaving, like the exit button below, are kept out of the Tab order, so moving
    // through the fields by keyboard does not land on them. The mode button stays in it and closes
    // the chain.
    c.zeroButton->setFocusPolicy(Qt::ClickFocus);

    c.exitButton = placeButton(&clientArea, QStringLiteral("BitBtn2"), wording("MainLayout", "   Выход    "), {328, 336, 97, 25});
    c.exitButton->setIcon(exitButtonGlyph());
    c.exitButton->setCursor(Qt::PointingHandCursor);
    c.exitButton->setFocusPolicy(Qt::ClickFocus);

    // A button draws its icon at its own iconSize, so each takes over the size of its picture
    // instead of the style's default. value(0) gives an invalid size, and does not read past the
    // end, if an icon offers no sizes.
    for (QPushButton *button : {c.modeButton, c.zeroButton, c.exitButton})
        button->setIconSize(button->icon().availableSizes().value(0));
}

void buildMenu(QWidget &window, MainControls &c)
{
    c.menuBar = new QMenuBar(&window);
    c.menuBar->setObjectName(QStringLiteral("MainMenu1"));
    // Keeps the bar inside the window on platforms that would otherwise move it to the menu bar of
    // the desktop.
    c.menuBar->setNativeMenuBar(false);

    QMenu *fileMenu = c.menuBar->addMenu(wording("MainLayout", "Файл"));
    fileMenu->setObjectName(QStringLiteral("Filemenu"));
    c.journalItem = menuItem(window, fileMenu, QStringLiteral("Journalmenu"), wording("MainLayout", "Журнал тиражей"));
    c.jobItem = menuItem(window, fileMenu, QStringLiteral("Jobmenu"), wording("MainLayout", "Задание…"));
    // Only when the journal's last session left a job unfinished, until counting begins.
    c.continueJobItem = menuItem(window, fileMenu, QStringLiteral("ContinueJobmenu"), wording("MainLayout", "Продолжить тираж"));
    c.continueJobItem->setEnabled(false);
    // Make-ready done: what is counted from here is good. Only while counting.
    c.goodFromHereItem = menuItem(window, fileMenu, QStringLiteral("GoodFrommenu"), wording("MainLayout", "Годные с этого места"));
    c.goodFromHereItem->setShortcut(QKeySequence(Qt::Key_F5));
    // From every window of the program: with the big figures or the history in front the
    // make-ready waste would otherwise count as good. A modal box still holds it back.
    c.goodFromHereItem->setShortcutContext(Qt::ApplicationShortcut);
    // A disabled action ignores its shortcut too, so F5 does nothing until the item is enabled.
    c.goodFromHereItem->setEnabled(false);
    c.exitItem = menuItem(window, fileMenu, QStringLiteral("Exitmenu"), wording("MainLayout", "Выход"));

    QMenu *settingsMenu = c.menuBar->addMenu(wording("MainLayout", "Настройки"));
    settingsMenu->setObjectName(QStringLiteral("N1"));
    c.portMenu = settingsMenu->addMenu(wording("MainLayout", "COM порт"));
    c.portMenu->setObjectName(QStringLiteral("Comport"));
    // The item's data is the port it chooses; its caption only shows it.
    c.com1Item = new CheckMenuItem(&window, QStringLiteral("com1port"), QStringLiteral("COM1"));
    c.com1Item->setData(QStringLiteral("COM1"));
    c.com2Item = new CheckMenuItem(&window, QStringLiteral("COM2port"), QStringLiteral("COM2"));
    c.com2Item->setData(QStringLiteral("COM2"));
    c.portMenu->addAction(c.com1Item);
    c.portMenu->addAction(c.com2Item);
    // A plain item: unlike the two ports above, it is given neither a tick nor port data.
    c.portDeviceItem = menuItem(window, c.portMenu, QStringLiteral("PortDevicemenu"), wording("MainLayout", "Устройство…"));
    c.keepLastRunItem = new CheckMenuItem(&window, QStringLiteral("CheckBox1"), wording("MainLayout", "Последний тираж"));
    // Switched on before the struct is handed over; the signal item below is left in the state
    // CheckMenuItem starts with.
    c.keepLastRunItem->setOn(true);
    settingsMenu->addAction(c.keepLastRunItem);
    c.signalItem = new CheckMenuItem(&window, QStringLiteral("Signalmenu"), wording("MainLayout", "Сигнал"));
    settingsMenu->addAction(c.signalItem);

    QMenu *viewMenu = c.menuBar->addMenu(wording("MainLayout", "Вид"));
    viewMenu->setObjectName(QStringLiteral("Viewmenu"));
    c.bigFiguresItem = menuItem(window, viewMenu, QStringLiteral("BigFiguresmenu"), wording("MainLayout", "Крупные цифры"));

    QMenu *helpMenu = c.menuBar->addMenu(wording("MainLayout", "Помощь"));
    helpMenu->setObjectName(QStringLiteral("Helpmenu"));
    c.helpTopicItem = menuItem(window, helpMenu, QStringLiteral("Helptopic"), wording("MainLayout", "Справка"));
    c.aboutItem = menuItem(window, helpMenu, QStringLiteral("about"), wording("MainLayout", "О программе"));
    // After the layout's own two, which keep their places.
    c.messagesItem = menuItem(window, helpMenu, QStringLiteral("Messagesmenu"), wording("MainLayout", "Сообщения"));
}

// Counting panel, destinations panel (selectors, then quantities, then its buttons), then
// the mode button; fields without a tab stop take the focus only by a click.
void chainTabOrder(const MainControls &c)
{
    QList<QWidget *> chain = {c.runField->widget(), c.bundleSizeSelector, c.formatSelector};
    // Rows that are still closed are chained as well. Tab skips a disabled widget, and once its
    // row opens it already has its place, so the order need not be rebuilt.
    for (Selector *selector : c.destinationSelectors)
        chain << selector;
    for (TextField *quantity : c.quantityFields)
        chain << quantity->widget();
    chain << c.listButton << c.rowsResetButton << c.modeButton;
    // setTabOrder puts its second widget directly after its first, so the links are made from
    // front to back. The chain holds 3 + 10 + 10 + 3 = 26 widgets, which takes 25 links; i + 1
    // stops the loop before it would reach past the last.
    for (qsizetype i = 0; i + 1 < chain.size(); ++i)
        QWidget::setTabOrder(chain[i], chain[i + 1]);
}

} // namespace

// Panels and buttons lie in clientArea and are placed in its coordinates, while the menu bar and
// the menu actions belong to window.
MainControls buildMainControls(QWidget &window, QWidget &clientArea)
{
    MainControls controls{};
    buildCountingPanel(clientArea, controls);
    buildDestinationsPanel(clientArea, controls);
    buildButtons(clientArea, controls);
    buildMenu(window, controls);
    // Must follow the two panels and the buttons, whose pointers it reads; the menu adds nothing
    // to the chain.
    chainTabOrder(controls);
    return controls;
}

} // namespace dravo
