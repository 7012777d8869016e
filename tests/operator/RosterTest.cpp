// The main window's controls, labels and menu, and the about box, against the layout the
// operators know: names, places, texts, states and the Tab cycle.
#include "controls/BevelPanel.h"
#include "controls/CheckMenuItem.h"
#include "controls/Colour.h"
#include "controls/Selector.h"
#include "controls/TextField.h"
#include "operator/MainWindow.h"
#include "support/QtPrinters.h"
#include "testkit/ProgramHarness.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

namespace dravo {

// A colour by its name in a failure report, not as raw bytes.
static void PrintTo(Colour colour, std::ostream *os)
{
    // Indexed by the enumerator's value, so the names must stand in the order of Colour, and a
    // colour added there needs its name here.
    static const char *const names[] = {"InfoBackground", "Lime", "Blue",    "Yellow",    "Red",
                                        "Navy",           "Maroon", "MenuBar", "ButtonFace"};
    *os << "Colour::" << names[int(colour)];
}

namespace {

// An empty last-parameters file stops the start-up sequence at its first line, so the
// window shows exactly what its layout sets up: no choice, text or check mark changed.
class LayoutWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The file is read during the start, so it has to be empty before start() is called.
        app.writeDataFile("lastparams.ini", "");
        form = &app.start();
        ASSERT_EQ(app.errorBoxes(), QStringList{"List index out of bounds (0)"});
    }

    ProgramHarness app;
    // Borrowed from app and set in SetUp(), before a test body runs; app must outlive its use.
    MainWindow *form = nullptr;
};

enum class Kind { Panel, Field, Selector, Button, Label };

// The words have to be the same as those in kindOf(), since the layout test compares the two as
// strings.
const char *kindName(Kind kind)
{
    switch (kind) {
    case Kind::Panel: return "panel";
    case Kind::Field: return "field";
    case Kind::Selector: return "selector";
    case Kind::Button: return "button";
    case Kind::Label: return "label";
    }
    return "?";
}

// The program's field: a line edit carrying the wrapper the program writes it through.
TextField *fieldOf(QWidget *widget)
{
    // The cast comes first so that TextField::of() is asked only about line edits; the result is
    // null for other widgets and for a line edit without a wrapper.
    return qobject_cast<QLineEdit *>(widget) ? TextField::of(widget) : nullptr;
}

// What a control is to the operator; a bare line edit without the program's wrapper is
// not a field, a bare combo box not a selector.
const char *kindOf(QWidget *widget)
{
    if (dynamic_cast<BevelPanel *>(widget))
        return "panel";
    if (fieldOf(widget))
        return "field";
    if (qobject_cast<Selector *>(widget))
        return "selector";
    if (qobject_cast<QPushButton *>(widget))
        return "button";
    if (qobject_cast<QLabel *>(widget))
        return "label";
    // An unexpected widget is reported by its class name, which makes the failed comparison tell
    // what was found instead.
    return widget->metaObject()->className();
}

QString colourName(const QColor &colour)
{
    // Gives #rrggbb, so colours are compared by red, green and blue without alpha, and a failure
    // prints readable values.
    return colour.name();
}

// One control or label of the main window. Labels that take the size of their caption
// give only their top-left corner (width and height 0).
struct Control
{
    // A raw pointer, so the characters must live as long as the roster: string literals, or the
    // static names in destinationSelector().
    const char *name;
    Kind kind;
    const char *parent;
    QString text; // field text, chosen item, button caption or label caption
    QRect geometry;
    QStringList items = {};
    // An empty optional here and below means that the layout test does not look at the property,
    // while enabled, font size and boldness are compared for each row.
    std::optional<bool> readOnly = {};
    bool enabled = true;
    std::optional<bool> tabStop = {};
    int fontPixels = 19;
    bool bold = false;
    std::optional<Colour> textColour = {};
    std::optional<Colour> background = {};
    std::optional<int> itemHeight = {};
    std::optional<int> visibleItems = {};
    std::optional<Qt::CursorShape> cursor = {};
    std::optional<QString> hint = {};
    QSize glyph = {};
};

// Tab stops at a field only if it can be typed into, so tabStop is the opposite of readOnly: Edit1
// is writable and a stop, the result fields are neither.
Control countingEdit(const char *name, QString text, QRect geometry, bool readOnly)
{
    return {.name = name, .kind = Kind::Field, .parent = "Panel1", .text = text, .geometry = geometry,
            .readOnly = readOnly, .tabStop = !readOnly, .textColour = Colour::Blue,
            .background = Colour::InfoBackground};
}

Control countingSelector(const char *name, QString chosen, QRect geometry, QStringList items)
{
    return {.name = name, .kind = Kind::Selector, .parent = "Panel1", .text = chosen, .geometry = geometry,
            .items = items, .tabStop = true, .textColour = Colour::Blue, .background = Colour::InfoBackground,
            .itemHeight = 24, .cursor = Qt::PointingHandCursor};
}

Control label(const char *name, const char *parent, QString caption, int left, int top,
              Colour colour = Colour::Navy)
{
    // The zero size marks a label that fits its caption, and sends it down the branch of the
    // layout test that checks position and fit rather than exact geometry. The font follows the
    // parent: 19 pixels in Panel1, 13 in Panel3.
    return {.name = name, .kind = Kind::Label, .parent = parent, .text = caption, .geometry = {left, top, 0, 0},
            .fontPixels = QLatin1String(parent) == "Panel1" ? 19 : 13, .textColour = colour};
}

Control destinationSelector(int number, int top, bool enabled)
{
    // Control keeps only a pointer, so the built names need static storage. The index is the
    // control's number, which allows 0 to 12; the roster uses 3 to 12.
    static QByteArray names[13];
    names[number] = "ComboBox" + QByteArray::number(number);
    return {.name = names[number].constData(), .kind = Kind::Selector, .parent = "Panel3", .text = "",
            .geometry = {18, top, 155, 24}, .enabled = enabled, .tabStop = true, .fontPixels = 13, .bold = true,
            .textColour = Colour::Navy, .background = Colour::InfoBackground, .itemHeight = 16, .visibleItems = 10};
}

// A row not yet in use is shut by enabled alone; readOnly is false for all ten, the disabled ones
// included.
Control rowQuantity(const char *name, int top, bool enabled)
{
    return {.name = name, .kind = Kind::Field, .parent = "Panel3", .text = "0", .geometry = {190, top, 55, 24},
            .readOnly = false, .enabled = enabled, .tabStop = true, .fontPixels = 13, .bold = true,
            .textColour = Colour::Navy, .background = Colour::InfoBackground};
}

const std::vector<Control> &roster()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The ten destination rows stand 24 pixels apart, from 32 for ComboBox3 to 32 + 9 * 24
    // = 248 for ComboBox12, and only the first is enabled. The order of the entries has no effect
    // on the layout test, which finds each by name.
    static const std::vector<Control> controls = {
        {.name = "Panel1", .kind = Kind::Panel, .parent = "ClientArea", .text = "", .geometry = {1, 0, 440, 329},
         .background = Colour::MenuBar},
        countingEdit("Edit1", "0", {94, 38, 89, 32}, false),
        countingSelector("ComboBox1", "100", {94, 78, 89, 32}, {"50", "100", "150", "200", "250"}),
        countingSelector("ComboBox2", "84", {96, 240, 89, 32}, {"84", "126", "168"}),
        countingEdit("Edit2", "0", {328, 38, 95, 32}, true),
        countingEdit("Edit6", "0", {328, 78, 95, 32}, true),
        countingEdit("Edit10", "0", {328, 120, 95, 32}, true),
        countingEdit("Edit4", "0", {94, 118, 89, 32}, true),
        countingEdit("Edit5", "0", {94, 158, 89, 32}, true),
        countingEdit("Edit3", "0,00", {328, 238, 95, 32}, true),
        countingEdit("Edit7", "0,00", {328, 278, 95, 32}, true),
        label("Label9", "Panel1", "Экземпляров", 302, 6, Colour::Maroon),
        label("Label1", "Panel1", "Тираж", 26, 46),
        label("Label2", "Panel1", "Счет", 262, 46),
        label("Label5", "Panel1", "В пачке", 14, 78),
        label("Label15", "Panel1", "Пачки", 256, 88),
        label("Label4", "Panel1", "Пачек", 30, 126),
        label("Label14", "Panel1", "Осталось", 224, 128),
        label("Label8", "Panel1", "Остаток", 14, 166),
        {.name = "Label7", .kind = Kind::Label, .parent = "Panel1", .text = "", .geometry = {32, 202, 390, 3},
         .background = Colour::Blue},
        label("Label3", "Panel1", "Метров", 350, 206, Colour::Maroon),
        label("Label12", "Panel1", "Формат", 14, 246),
        label("Label10", "Panel1", "Погонных", 222, 246),
        label("Label11", "Panel1", "Квадратных", 200, 286),

        {.name = "Panel3", .kind = Kind::Panel, .parent = "ClientArea", .text = "", .geometry = {441, 0, 259, 380},
         .fontPixels = 13, .background = Colour::ButtonFace},
        label("Label19", "Panel3", "Направления", 20, 8),
        label("Label20", "Panel3", "Тираж", 187, 8),
        destinationSelector(3, 32, true),
        destinationSelector(4, 56, false),
        destinationSelector(5, 80, false),
        destinationSelector(6, 104, false),
        destinationSelector(7, 128, false),
        destinationSelector(8, 152, false),
        destinationSelector(9, 176, false),
        destinationSelector(10, 200, false),
        destinationSelector(11, 224, false),
        destinationSelector(12, 248, false),
        rowQuantity("Edit8", 32, true),
        rowQuantity("Edit11", 56, false),
        rowQuantity("Edit12", 80, false),
        rowQuantity("Edit13", 104, false),
        rowQuantity("Edit14", 128, false),
        rowQuantity("Edit15", 152, false),
        rowQuantity("Edit16", 176, false),
        rowQuantity("Edit17", 200, false),
        rowQuantity("Edit18", 224, false),
        rowQuantity("Edit19", 248, false),
        {.name = "Edit20", .kind = Kind::Field, .parent = "Panel3", .text = "0", .geometry = {180, 280, 65, 24},
         .readOnly = true, .tabStop = false, .fontPixels = 13, .bold = true, .textColour = Colour::Navy,
         .background = Colour::InfoBackground},
        label("Label21", "Panel3", "Итого:", 131, 288),
        {.name = "Edit9", .kind = Kind::Field, .parent = "Panel3", .text = "0", .geometry = {180, 312, 65, 24},
         .readOnly = true, .tabStop = false, .fontPixels = 13, .bold = true, .textColour = Colour::Navy,
         .background = Colour::InfoBackground},
        label("Label6", "Panel3", "Разница:", 112, 312),
        {.name = "BitBtn5", .kind = Kind::Button, .parent = "Panel3", .text = "Список направлений",
         .geometry = {20, 336, 153, 25}, .tabStop = true, .fontPixels = 13},
        {.name = "BitBtn6", .kind = Kind::Button, .parent = "Panel3", .text = "Сброс",
         .geometry = {180, 336, 65, 25}, .tabStop = true, .fontPixels = 13},

        {.name = "BitBtn1", .kind = Kind::Button, .parent = "ClientArea", .text = "   Готов    ",
         .geometry = {16, 336, 97, 25}, .tabStop = true, .fontPixels = 13, .cursor = Qt::PointingHandCursor,
         .hint = "Текущий режим программы. Готовность - все установки сделаны, Счет - программа ждет "
                 "информации и ничего менять нельзя",
         .glyph = {20, 17}},
        {.name = "BitBtn3", .kind = Kind::Button, .parent = "ClientArea", .text = "Обнулить",
         .geometry = {120, 336, 97, 25}, .tabStop = false, .fontPixels = 13, .cursor = Qt::ArrowCursor,
         .hint = "Сбросить установки и показания", .glyph = {20, 21}},
        {.name = "BitBtn2", .kind = Kind::Button, .parent = "ClientArea", .text = "   Выход    ",
         .geometry = {328, 336, 97, 25}, .tabStop = false, .fontPixels = 13, .cursor = Qt::PointingHandCursor,
         .hint = "", .glyph = {20, 19}},
    };
    return controls;
}

// Reads whichever text the operator sees, to match the text member of Control; a widget of another
// sort, such as a panel, gives an empty string, as its roster entry expects.
QString shownText(QWidget *widget)
{
    if (TextField *field = fieldOf(widget))
        return field->text();
    if (auto *box = qobject_cast<Selector *>(widget))
        return box->choice();
    if (auto *button = dynamic_cast<QAbstractButton *>(widget))
        return button->text();
    if (auto *caption = dynamic_cast<QLabel *>(widget))
        return caption->text();
    return {};
}

// A control's own colours, as it shows them while usable; a control disabled itself shows
// its text grey instead (the looks tests hold that).
std::optional<QColor> textColourOf(QWidget *widget)
{
    // Labels are painted with the WindowText role, line edits and combo boxes with Text. The
    // Active group is asked for, so neither a disabled control nor a window without focus changes
    // the answer.
    if (dynamic_cast<QLabel *>(widget))
        return widget->palette().color(QPalette::Active, QPalette::WindowText);
    if (qobject_cast<QLineEdit *>(widget) || qobject_cast<QComboBox *>(widget))
        return widget->palette().color(QPalette::Active, QPalette::Text);
    return std::nullopt;
}

QColor backgroundOf(QWidget *widget)
{
    // Fields and selectors are filled with Base, other widgets with Window; asking for the wrong
    // role would give a colour that is not shown.
    if (qobject_cast<QLineEdit *>(widget) || qobject_cast<QComboBox *>(widget))
        return widget->palette().color(QPalette::Active, QPalette::Base);
    return widget->palette().color(QPalette::Active, QPalette::Window);
}

} // namespace

TEST_F(LayoutWindow, EveryControlAndLabelIsWhereTheLayoutPutsIt)
{
    // The dialogs reuse some of these names; the main window's own are in its client area.
    auto *client = form->findChild<QWidget *>("ClientArea");
    ASSERT_NE(client, nullptr);
    for (const Control &row : roster()) {
        SCOPED_TRACE(row.name);
        // The search goes down through the panels, so finding the widget does not tell where it
        // sits; the parent is compared below.
        auto *widget = client->findChild<QWidget *>(QLatin1String(row.name));
        ASSERT_NE(widget, nullptr) << "no control " << row.name;
        EXPECT_STREQ(kindOf(widget), kindName(row.kind));
        ASSERT_NE(widget->parentWidget(), nullptr);
        EXPECT_EQ(widget->parentWidget()->objectName(), QLatin1String(row.parent));
        EXPECT_EQ(shownText(widget), row.text);
        // Label7 has a size of its own, 390 by 3, and so takes the else branch with the other
        // controls.
        if (row.geometry.size().isEmpty() && row.kind == Kind::Label) {
            EXPECT_EQ(widget->pos(), row.geometry.topLeft());
            // The caption must fit in the label, the label inside its panel's bevels, and
            // no caption may run into a field.
            EXPECT_GE(widget->width(), widget->sizeHint().width());
            constexpr int bevels = 6;
            // Panel1 is 440 by 329, so the inner area runs from 6 to 433 across and from 6 to 322
            // down; Label9 with its top at 6 is as high as a label may go.
            const QRect inner = widget->parentWidget()->rect().adjusted(bevels, bevels, -bevels, -bevels);
            EXPECT_TRUE(inner.contains(widget->geometry())) << "caption reaches x " << widget->geometry().right();
            // Siblings share one coordinate system, so their geometries can be compared directly.
            for (QWidget *neighbour : widget->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                if (dynamic_cast<QLineEdit *>(neighbour) || dynamic_cast<QComboBox *>(neighbour)) {
                    // Touching is allowed, overlap is not: Label2 starts at 262 and Edit2 at 328,
                    // so that label may be at most 66 pixels wide.
                    EXPECT_FALSE(widget->geometry().intersects(neighbour->geometry()))
                        << "caption reaches x " << widget->geometry().right() << ", into "
                        << qPrintable(neighbour->objectName());
                }
            }
        } else {
            EXPECT_EQ(widget->geometry(), row.geometry);
        }
        if (auto *box = qobject_cast<Selector *>(widget)) {
            EXPECT_EQ(box->items(), row.items);
            EXPECT_FALSE(box->isEditable()) << "a drop-down list is chosen from, never typed into";
        }
        if (row.readOnly) {
            TextField *field = fieldOf(widget);
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(field->isReadOnly(), *row.readOnly);
        }
        EXPECT_EQ(widget->isEnabled(), row.enabled);
        if (TextField *field = fieldOf(widget)) {
            EXPECT_EQ(field->isEnabled(), row.enabled);
        }
        if (row.tabStop) {
            // Only the Tab bit is tested, since policies such as StrongFocus contain it along with
            // others.
            EXPECT_EQ(bool(widget->focusPolicy() & Qt::TabFocus), *row.tabStop);
        }
        EXPECT_EQ(widget->font().pixelSize(), row.fontPixels);
        EXPECT_EQ(widget->font().bold(), row.bold);
        if (row.textColour) {
            EXPECT_EQ(colourName(textColourOf(widget).value_or(QColor())), colourName(toQColor(*row.textColour)));
        }
        if (row.background) {
            EXPECT_EQ(colourName(backgroundOf(widget)), colourName(toQColor(*row.background)));
        }
        // The palette above shows what is painted, background() what the wrapper reports; both
        // have to name the same colour.
        if (TextField *field = fieldOf(widget); field && row.background) {
            EXPECT_EQ(field->background(), *row.background);
        }
        if (row.itemHeight) {
            auto *box = qobject_cast<Selector *>(widget);
            ASSERT_NE(box, nullptr);
            // The destination lists are empty and have no row to measure, so a probe item is
            // appended, measured as the last row and removed again. A combo box selects the first
            // item put into an empty list, so this has to come after the checks of text and items.
            box->addItem("probe");
            EXPECT_EQ(box->view()->sizeHintForRow(box->count() - 1), *row.itemHeight);
            box->removeItem(box->count() - 1);
        }
        if (row.visibleItems) {
            auto *box = qobject_cast<Selector *>(widget);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->maxVisibleItems(), *row.visibleItems);
        }
        if (row.cursor) {
            EXPECT_EQ(widget->cursor().shape(), *row.cursor);
        }
        // An empty hint is still checked: BitBtn2 has "" and must have no tooltip, whereas an
        // entry without a hint is skipped.
        if (row.hint) {
            EXPECT_EQ(widget->toolTip(), *row.hint);
        }
        if (!row.glyph.isEmpty()) {
            auto *button = qobject_cast<QPushButton *>(widget);
            ASSERT_NE(button, nullptr);
            // The icon has to hold this one size and be shown at it, so the picture is not scaled.
            EXPECT_EQ(button->icon().availableSizes(), QList<QSize>{row.glyph});
            EXPECT_EQ(button->iconSize(), row.glyph);
        }
    }
}

TEST_F(LayoutWindow, TheWindowFrameHasItsCaptionSizeAndFixedBorder)
{
    EXPECT_EQ(form->objectName(), "Form1");
    EXPECT_EQ(form->windowTitle(), "DRAVO <1.0>");
    auto *client = form->findChild<QWidget *>("ClientArea");
    ASSERT_NE(client, nullptr);
    // Panel3 starts at 441 and is 259 wide and 380 high, so it ends exactly at the right and lower
    // edges.
    EXPECT_EQ(client->size(), QSize(700, 380));
    EXPECT_EQ(client->x(), 0);
    auto *menuBar = form->findChild<QMenuBar *>("MainMenu1");
    ASSERT_NE(menuBar, nullptr);
    EXPECT_EQ(client->y(), menuBar->height()) << "the client area starts right under the menu bar";

    EXPECT_EQ(form->minimumSize(), form->maximumSize()) << "the window cannot be resized";
    EXPECT_EQ(form->size(), form->minimumSize());
    const Qt::WindowFlags flags = form->windowFlags();
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));

    EXPECT_EQ(form->font().pixelSize(), 13);
    EXPECT_EQ(colourName(form->palette().color(QPalette::WindowText)), colourName(toQColor(Colour::Navy)));
    EXPECT_EQ(colourName(form->palette().color(QPalette::Window)), colourName(toQColor(Colour::MenuBar)));
    EXPECT_TRUE(form->windowIcon().availableSizes().contains(QSize(32, 32)));
}

TEST_F(LayoutWindow, EveryWindowShowsTheMainWindowsIcon)
{
    // Icons cannot be compared with each other, so each is drawn at 32 by 32 and the pixels are
    // compared.
    const QImage mainIcon = form->windowIcon().pixmap(32, 32).toImage();
    // Two null images are equal, so without this check missing icons would pass the comparisons
    // below.
    EXPECT_FALSE(mainIcon.isNull());
    EXPECT_EQ(app.dialog("Form2").windowIcon().pixmap(32, 32).toImage(), mainIcon);
    EXPECT_EQ(app.dialog("Form3").windowIcon().pixmap(32, 32).toImage(), mainIcon);
}

namespace {

struct MenuEntry
{
    const char *name;
    // Object name of the menu or menu bar that holds the entry; the order check groups the table
    // by it.
    const char *in;
    QString caption;
    bool checkable = false;
    bool checked = false;
};

// Within one menu the order of the rows is the order expected on screen; rows of different menus
// may be mixed. The check marks are those of the layout, so COM1 is unchecked here although the
// default settings file checks it.
const MenuEntry menuRoster[] = {
    {"Filemenu", "MainMenu1", "Файл"},
    {"Journalmenu", "Filemenu", "Журнал тиражей"},
    {"Jobmenu", "Filemenu", "Задание…"},
    {"ContinueJobmenu", "Filemenu", "Продолжить тираж"},
    {"GoodFrommenu", "Filemenu", "Годные с этого места"},
    {"Exitmenu", "Filemenu", "Выход"},
    {"N1", "MainMenu1", "Настройки"},
    {"Comport", "N1", "COM порт"},
    {"com1port", "Comport", "COM1", true, false},
    {"COM2port", "Comport", "COM2", true, false},
    {"PortDevicemenu", "Comport", "Устройство…"},
    {"CheckBox1", "N1", "Последний тираж", true, true},
    {"Signalmenu", "N1", "Сигнал", true, false},
    {"Viewmenu", "MainMenu1", "Вид"},
    {"BigFiguresmenu", "Viewmenu", "Крупные цифры"},
    {"Helpmenu", "MainMenu1", "Помощь"},
    {"Helptopic", "Helpmenu", "Справка"},
    {"about", "Helpmenu", "О программе"},
    {"Messagesmenu", "Helpmenu", "Сообщения"},
};

// The action that stands for a menu entry: a submenu's own action, or the item itself.
QAction *menuAction(MainWindow &form, const char *name)
{
    // Menus are tried first, because a submenu carries its name on the QMenu and not on the action
    // that opens it. Null comes back when neither is found.
    if (auto *menu = form.findChild<QMenu *>(QLatin1String(name)))
        return menu->menuAction();
    return form.findChild<QAction *>(QLatin1String(name));
}

// The reverse of menuAction(): a submenu's action is listed under the name of its menu, so the
// result can be compared with the names in the table.
QStringList entryNames(const QList<QAction *> &actions)
{
    QStringList names;
    for (QAction *action : actions)
        names << (action->menu() ? action->menu()->objectName() : action->objectName());
    return names;
}

} // namespace

TEST_F(LayoutWindow, TheMenuHoldsItsItemsInOrderWithTheirCaptionsAndChecks)
{
    for (const MenuEntry &entry : menuRoster) {
        SCOPED_TRACE(entry.name);
        QAction *action = menuAction(*form, entry.name);
        ASSERT_NE(action, nullptr) << "no menu entry " << entry.name;
        EXPECT_EQ(action->text(), entry.caption);
        EXPECT_FALSE(action->text().contains('&')) << "captions carry no access key";
        EXPECT_EQ(action->isCheckable(), entry.checkable);
        EXPECT_EQ(action->isChecked(), entry.checked);
        // A check item reports its state through isOn() as well as through Qt's isChecked(), and
        // the two must agree. For other entries the else branch makes sure that the table expects
        // no check.
        if (auto *item = qobject_cast<CheckMenuItem *>(action)) {
            EXPECT_EQ(item->isOn(), entry.checked);
        } else {
            EXPECT_FALSE(entry.checkable) << "a checkable entry is the program's check item";
        }
        // Offered only when the journal's last session left a job unfinished.
        // Continuing a job is offered once the journal finds one; the make-ready mark is set
        // while counting.
        EXPECT_EQ(action->isEnabled(), QLatin1String(entry.name) != QLatin1String("ContinueJobmenu")
                                           && QLatin1String(entry.name) != QLatin1String("GoodFrommenu"));
    }
    // Each menu lists exactly the entries the table puts in it, in the table's order.
    for (const char *menuName : {"MainMenu1", "Filemenu", "N1", "Comport", "Helpmenu"}) {
        SCOPED_TRACE(menuName);
        // For N1 the filter leaves Comport, CheckBox1 and Signalmenu. An entry missing from the
        // table fails as well as one missing from the menu, because whole lists are compared.
        QStringList expected;
        for (const MenuEntry &entry : menuRoster)
            if (QLatin1String(entry.in) == QLatin1String(menuName))
                expected << entry.name;
        auto *owner = form->findChild<QWidget *>(QLatin1String(menuName));
        ASSERT_NE(owner, nullptr);
        EXPECT_EQ(entryNames(owner->actions()), expected);
    }
}

TEST_F(LayoutWindow, PortCaptionsStayExactAfterTheSubmenuHasBeenOpened)
{
    auto *settingsMenu = form->findChild<QMenu *>("N1");
    auto *portMenu = form->findChild<QMenu *>("Comport");
    ASSERT_NE(settingsMenu, nullptr);
    ASSERT_NE(portMenu, nullptr);
    settingsMenu->popup(form->mapToGlobal(QPoint(40, 0)));
    // popup() returns before the menu is on screen, and the submenu is placed by the geometry of
    // its entry in this one.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(settingsMenu));
    portMenu->popup(settingsMenu->mapToGlobal(settingsMenu->actionGeometry(portMenu->menuAction()).topRight()));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(portMenu));
    portMenu->hide();
    settingsMenu->hide();

    const CheckMenuItem &com1 = app.checkItem("com1port");
    const CheckMenuItem &com2 = app.checkItem("COM2port");
    EXPECT_EQ(com1.text(), "COM1");
    EXPECT_EQ(com2.text(), "COM2");
    EXPECT_EQ(com1.iconText(), "COM1");
    EXPECT_EQ(com2.iconText(), "COM2");
}

TEST_F(LayoutWindow, TabCyclesThroughTheEnabledTabStopsInTheLayoutsOrder)
{
    // Keyboard focus is held only in an active window, so activation is awaited first.
    QApplication::setActiveWindow(form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    QWidget *runField = app.runField().widget();
    runField->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == runField; }));

    // The focus starts on Edit1, so nine presses pass the eight stops and come back to ComboBox1,
    // which shows that the cycle closes. Disabled rows, read-only fields, BitBtn3 and BitBtn2 are
    // passed over.
    const QStringList expected = {"ComboBox1", "ComboBox2", "ComboBox3", "Edit8", "BitBtn5",
                                  "BitBtn6",   "BitBtn1",   "Edit1",     "ComboBox1"};
    QStringList visited;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "<none>");
    }
    EXPECT_EQ(visited, expected);

    QStringList backwards;
    for (int i = 0; i < 3; ++i) {
        // Qt turns Shift+Tab into Key_Backtab, so the pair is sent in that form. The walk starts
        // on ComboBox1, where the forward one ended.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        backwards << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "<none>");
    }
    EXPECT_EQ(backwards, QStringList({"Edit1", "BitBtn1", "BitBtn6"}));
}

TEST_F(LayoutWindow, TheRunFieldHasTheFocusWhenTheWindowOpens)
{
    // The window is activated but no focus is set, so the widget found is the program's choice.
    QApplication::setActiveWindow(form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    QWidget *runField = app.runField().widget();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == runField; }))
        << "focus is on " << (QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName())
                                                           : "nothing");
}

TEST(AboutBoxRoster, ItsCaptionSizePictureTextAndButton)
{
    ProgramHarness app;
    app.start();
    QDialog &box = app.dialog("Form2");
    EXPECT_EQ(box.objectName(), "Form2");
    EXPECT_EQ(box.windowTitle(), "О программе");
    EXPECT_EQ(box.size(), QSize(453, 241));
    EXPECT_EQ(box.minimumSize(), box.maximumSize()) << "single fixed border";
    EXPECT_FALSE(box.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(box.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(box.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(box.font().pixelSize(), 11);
    EXPECT_EQ(colourName(box.palette().color(QPalette::Window)), colourName(toQColor(Colour::ButtonFace)));
    EXPECT_EQ(colourName(box.palette().color(QPalette::WindowText)), colourName(toQColor(Colour::Navy)));
    EXPECT_FALSE(box.isVisible());

    auto *picture = box.findChild<QLabel *>("Image1");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->geometry(), QRect(0, 0, 329, 241));
    EXPECT_TRUE(picture->hasScaledContents());
    // The picture is larger than the label; scaled contents shrink its 640 by 480 pixels to 329 by
    // 241.
    EXPECT_EQ(picture->pixmap().size(), QSize(640, 480));

    auto *purpose = box.findChild<QLabel *>("Label1");
    ASSERT_NE(purpose, nullptr);
    EXPECT_EQ(purpose->text(), "Программа для учета бумаги и подсчета количества экземпляров газет");
    EXPECT_EQ(purpose->geometry(), QRect(334, 8, 115, 73));
    EXPECT_TRUE(purpose->wordWrap());
    // With word wrap the height depends on the width, so the label's own 115 pixels are used; a
    // font or text change that needs more than 73 would cut the last line.
    EXPECT_LE(purpose->heightForWidth(115), 73) << "the whole text fits in the label";
    EXPECT_FALSE(purpose->autoFillBackground()) << "the label's background is transparent";

    // The main window has a BitBtn1 too, so the search starts at the box.
    auto *closeButton = box.findChild<QPushButton *>("BitBtn1");
    ASSERT_NE(closeButton, nullptr);
    EXPECT_EQ(closeButton->objectName(), "BitBtn1");
    EXPECT_EQ(closeButton->text(), "Закрыть");
    EXPECT_EQ(closeButton->geometry(), QRect(344, 208, 89, 25));
    EXPECT_TRUE(closeButton->focusPolicy() & Qt::TabFocus);
}

} // namespace dravo
