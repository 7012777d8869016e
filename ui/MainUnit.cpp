/*
 * Builds the main window and connects its controls to the objects that do the work. The
 * constructor creates the controls first, then the port and the status line, then four helpers
 * that each receive the form, and only then binds events and loads the saved settings. From there
 * typing, clicks and port events go to the helpers, while the form itself handles closing, its
 * dialogs and the last-run tick. The destructor closes the port and saves the settings while the
 * controls still exist.
 */
#include "ui/MainUnit.h"

#include "controls/ErrorReport.h"
#include "controls/Fonts.h"
#include "controls/TBitBtn.h"
#include "controls/TComboBox.h"
#include "controls/TEdit.h"
#include "controls/TLabel.h"
#include "controls/TMenuItem.h"
#include "controls/TPanel.h"
#include "counting/CounterMessages.h"
#include "counting/Modes.h"
#include "counting/RunFigures.h"
#include "destinations/DestinationRows.h"
#include "destinations/DestinationsList.h"
#include "port/TBComPort.h"
#include "storage/LastParams.h"
#include "ui/AboutUnit.h"
#include "ui/ArrowUnit.h"
#include "ui/MainSettings.h"
#include "ui/Pictures.h"
#include "ui/StatusLine.h"
#include "ui/WindowPlacement.h"

#include <QMenuBar>
#include <QVBoxLayout>

namespace {

// Both panels must fit in this area: Panel3 starts at 441 and is 259 wide, which ends exactly at
// 700, and it takes the full height of 380.
constexpr int clientWidth = 700;
constexpr int clientHeight = 380;

TEdit *countingField(QWidget *panel, const QString &name, QRect geometry, const QString &text)
{
    auto *edit = new TEdit(panel, name);
    edit->setGeometry(geometry);
    edit->SetText(text);
    edit->SetColor(TColor::clInfoBk);
    edit->SetFontColor(TColor::clBlue);
    return edit;
}

// Such a field can still be clicked, to select and copy its text, but Tab passes it by. Read-only
// stops the user's typing, not SetText from the program.
void makeReadOnlyWithoutTabStop(TEdit *edit)
{
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::ClickFocus);
}

// The chosen item is a zero-based position, not a value: 1 selects "100" in ComboBox1 and 0
// selects "84" in ComboBox2.
TComboBox *countingSelector(QWidget *panel, const QString &name, QRect geometry, const QStringList &items,
                            int chosen)
{
    auto *box = new TComboBox(panel, name);
    box->setGeometry(geometry);
    box->SetItems(items);
    box->SetItemIndex(chosen);
    box->SetColors(TColor::clInfoBk, TColor::clBlue);
    box->SetItemHeight(24);
    box->setCursor(Qt::PointingHandCursor);
    return box;
}

TLabel *panelLabel(QWidget *panel, const QString &name, const QString &caption, int left, int top,
                   TColor colour = TColor::clNavy)
{
    auto *label = new TLabel(panel, name, caption, left, top);
    label->SetFontColor(colour);
    return label;
}

} // namespace

TForm1::TForm1(const MainSetup &setup) : m_dataFolder(setup.dataFolder)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("DRAVO <1.0>"));
    setWindowIcon(programIcon());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(windowFont(13));
    setWindowColours(*this, TColor::clMenuBar, TColor::clNavy);

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    client->setFixedSize(clientWidth, clientHeight);

    buildCountingPanel(client);
    buildDestinationsPanel(client);
    buildButtons(client);
    buildMenu();

    // Given the form as parent, so Qt deletes it with the window.
    BComPort1 = new TBComPort(setup.ports, this);
    BComPort1->setObjectName(QStringLiteral("BComPort1"));
    Status = new StatusLine(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The form is a plain QWidget without a menu area of its own, so the layout has to reserve the
    // room for the menu bar above the client area.
    layout->setMenuBar(MainMenu1);
    layout->addWidget(client);
    layout->addWidget(Status);
    // Holds the window at the size its contents ask for, so the user cannot resize it and the
    // hand-placed controls need no stretching.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The helpers receive the whole form, so they are created after the controls, the port and the
    // status line; bindEvents then dereferences all four.
    m_runFigures = std::make_unique<RunFigures>(*this);
    m_counterMessages = std::make_unique<CounterMessages>(*this);
    m_modes = std::make_unique<Modes>(*this);
    m_destinationRows = std::make_unique<DestinationRows>(*this);

    chainTabOrder();
    bindEvents();
    // Comes last, since loading sets controls and calls m_runFigures, which must both be there.
    FormCreate();
}

TForm1::~TForm1()
{
    // The destructor body runs before the members and the child widgets are destroyed, so the
    // helpers can still act and the settings can still be read from the controls.
    FormDestroy();
}

void TForm1::buildCountingPanel(QWidget *client)
{
    Panel1 = new TPanel(client, QStringLiteral("Panel1"), TColor::clMenuBar);
    Panel1->setGeometry(1, 0, 440, 329);
    // The stand-in face runs wider than the one the panel was laid out for: condensed a
    // little, every caption keeps clear of its field.
    QFont panelFont = windowFont(19);
    panelFont.setStretch(QFont::SemiCondensed);
    Panel1->setFont(panelFont);

    Edit1 = countingField(Panel1, "Edit1", {94, 38, 89, 32}, "0");
    Edit1->SetMaxLength(6);
    ComboBox1 = countingSelector(Panel1, "ComboBox1", {94, 78, 89, 32}, {"50", "100", "150", "200", "250"}, 1);
    ComboBox2 = countingSelector(Panel1, "ComboBox2", {96, 240, 89, 32}, {"84", "126", "168"}, 0);
    Edit2 = countingField(Panel1, "Edit2", {328, 38, 95, 32}, "0");
    Edit6 = countingField(Panel1, "Edit6", {328, 78, 95, 32}, "0");
    Edit10 = countingField(Panel1, "Edit10", {328, 120, 95, 32}, "0");
    Edit4 = countingField(Panel1, "Edit4", {94, 118, 89, 32}, "0");
    Edit4->SetMaxLength(4);
    Edit5 = countingField(Panel1, "Edit5", {94, 158, 89, 32}, "0");
    Edit3 = countingField(Panel1, "Edit3", {328, 238, 95, 32}, "0,00");
    Edit3->SetMaxLength(7);
    Edit7 = countingField(Panel1, "Edit7", {328, 278, 95, 32}, "0,00");
    Edit7->SetMaxLength(7);
    // Every field of this panel except Edit1 is an output. Edit1, the run, is the one the user
    // types into.
    for (TEdit *output : {Edit2, Edit6, Edit10, Edit4, Edit5, Edit3, Edit7})
        makeReadOnlyWithoutTabStop(output);

    panelLabel(Panel1, "Label9", "Экземпляров", 302, 6, TColor::clMaroon);
    panelLabel(Panel1, "Label1", "Тираж", 26, 46);
    panelLabel(Panel1, "Label2", "Счет", 262, 46);
    panelLabel(Panel1, "Label5", "В пачке", 14, 78);
    panelLabel(Panel1, "Label15", "Пачки", 256, 88);
    panelLabel(Panel1, "Label4", "Пачек", 30, 126);
    panelLabel(Panel1, "Label14", "Осталось", 224, 128);
    panelLabel(Panel1, "Label8", "Остаток", 14, 166);
    // An empty label three pixels high serves as the dividing line. It shows its colour only
    // because autoFillBackground makes it paint the Window colour of its palette.
    auto *rule = panelLabel(Panel1, "Label7", "", 32, 202);
    rule->setGeometry(32, 202, 390, 3);
    rule->setAutoFillBackground(true);
    QPalette ruleColour = rule->palette();
    ruleColour.setColor(QPalette::Window, toQColor(TColor::clBlue));
    rule->setPalette(ruleColour);
    panelLabel(Panel1, "Label3", "Метров", 350, 206, TColor::clMaroon);
    panelLabel(Panel1, "Label12", "Формат", 14, 246);
    panelLabel(Panel1, "Label10", "Погонных", 222, 246);
    panelLabel(Panel1, "Label11", "Квадратных", 200, 286);
}

void TForm1::buildDestinationsPanel(QWidget *client)
{
    Panel3 = new TPanel(client, QStringLiteral("Panel3"), TColor::clBtnFace);
    Panel3->setGeometry(441, 0, 259, 380);

    panelLabel(Panel3, "Label19", "Направления", 20, 8);
    panelLabel(Panel3, "Label20", "Тираж", 187, 8);

    const QFont rowFont = windowFont(13, true);
    // The numbers skip 9 and 10, which name fields elsewhere in the window: row 0 gets Edit8, row
    // 1 Edit11 and row 9 Edit19. The selectors run on without a gap, from ComboBox3 to ComboBox12.
    const int quantityNumbers[] = {8, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    for (int row = 0; row < 10; ++row) {
        // Rows are 24 pixels high and touch each other. Row 9 starts at 32 + 216 = 248 and ends at
        // 272, just above the sum field at 280, so an eleventh row would not fit.
        const int top = 32 + 24 * row;
        auto *selector = new TComboBox(Panel3, QStringLiteral("ComboBox%1").arg(row + 3));
        selector->setGeometry(18, top, 155, 24);
        selector->setFont(rowFont);
        selector->SetColors(TColor::clInfoBk, TColor::clNavy);
        selector->SetItemHeight(16);
        selector->setMaxVisibleItems(10);
        auto *quantity = new TEdit(Panel3, QStringLiteral("Edit%1").arg(quantityNumbers[row]));
        quantity->setGeometry(190, top, 55, 24);
        quantity->setFont(rowFont);
        quantity->SetFontColor(TColor::clNavy);
        quantity->SetText("0");
        quantity->SetMaxLength(5);
        // Only the first row is open to input at the start; the other nine are created disabled.
        const bool enabled = row == 0;
        selector->setEnabled(enabled);
        quantity->setEnabled(enabled);
        // The arrays give access by row, so position in them, and not the number in a control's
        // name, links a selector to its quantity.
        RowSelector[row] = selector;
        RowQuantity[row] = quantity;
    }

    Edit20 = new TEdit(Panel3, QStringLiteral("Edit20"));
    Edit20->setGeometry(180, 280, 65, 24);
    Edit9 = new TEdit(Panel3, QStringLiteral("Edit9"));
    Edit9->setGeometry(180, 312, 65, 24);
    for (TEdit *sum : {Edit20, Edit9}) {
        sum->setFont(rowFont);
        sum->SetFontColor(TColor::clNavy);
        sum->SetText("0");
        makeReadOnlyWithoutTabStop(sum);
    }
    panelLabel(Panel3, "Label21", "Итого:", 131, 288);
    panelLabel(Panel3, "Label6", "Разница:", 112, 312);

    BitBtn5 = new TBitBtn(Panel3, QStringLiteral("BitBtn5"), QStringLiteral("Список направлений"));
    BitBtn5->setGeometry(20, 336, 153, 25);
    BitBtn6 = new TBitBtn(Panel3, QStringLiteral("BitBtn6"), QStringLiteral("Сброс"));
    BitBtn6->setGeometry(180, 336, 65, 25);
}

void TForm1::buildButtons(QWidget *client)
{
    BitBtn1 = new TBitBtn(client, QStringLiteral("BitBtn1"), readyCaption());
    BitBtn1->setGeometry(16, 336, 97, 25);
    BitBtn1->setIcon(modeButtonGlyph());
    BitBtn1->setToolTip(QStringLiteral("Текущий режим программы. Готовность - все установки сделаны, Счет - "
                                       "программа ждет информации и ничего менять нельзя"));
    BitBtn1->setCursor(Qt::PointingHandCursor);

    BitBtn3 = new TBitBtn(client, QStringLiteral("BitBtn3"), QStringLiteral("Обнулить"));
    BitBtn3->setGeometry(120, 336, 97, 25);
    BitBtn3->setIcon(zeroButtonGlyph());
    BitBtn3->setToolTip(QStringLiteral("Сбросить установки и показания"));
    BitBtn3->setCursor(Qt::ArrowCursor);
    BitBtn3->setFocusPolicy(Qt::ClickFocus);

    BitBtn2 = new TBitBtn(client, QStringLiteral("BitBtn2"), QStringLiteral("   Выход    "));
    BitBtn2->setGeometry(328, 336, 97, 25);
    BitBtn2->setIcon(exitButtonGlyph());
    BitBtn2->setCursor(Qt::PointingHandCursor);
    BitBtn2->setFocusPolicy(Qt::ClickFocus);

    // Each icon is drawn at its own first size instead of the style's default. value(0) yields an
    // invalid size for an icon that offers none, where indexing an empty list would be out of
    // range.
    for (TBitBtn *button : {BitBtn1, BitBtn3, BitBtn2})
        button->setIconSize(button->icon().availableSizes().value(0));
}

void TForm1::buildMenu()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // Keeps the menu inside the window on platforms that would otherwise move it to a bar shared
    // by the whole desktop.
    MainMenu1->setNativeMenuBar(false);

    Filemenu = MainMenu1->addMenu(QStringLiteral("Файл"));
    Filemenu->setObjectName(QStringLiteral("Filemenu"));
    Exitmenu = new TMenuItem(this, QStringLiteral("Exitmenu"), QStringLiteral("Выход"));
    Filemenu->addAction(Exitmenu);

    N1 = MainMenu1->addMenu(QStringLiteral("Настройки"));
    N1->setObjectName(QStringLiteral("N1"));
    Comport = N1->addMenu(QStringLiteral("COM порт"));
    Comport->setObjectName(QStringLiteral("Comport"));
    com1port = new TMenuItem(this, QStringLiteral("com1port"), QStringLiteral("COM1"), true);
    COM2port = new TMenuItem(this, QStringLiteral("COM2port"), QStringLiteral("COM2"), true);
    Comport->addAction(com1port);
    Comport->addAction(COM2port);
    CheckBox1 = new TMenuItem(this, QStringLiteral("CheckBox1"), QStringLiteral("Последний тираж"), true);
    // Ticked until loadLastParams sets it otherwise.
    CheckBox1->SetChecked(true);
    N1->addAction(CheckBox1);

    Helpmenu = MainMenu1->addMenu(QStringLiteral("Помощь"));
    Helpmenu->setObjectName(QStringLiteral("Helpmenu"));
    Helptopic = new TMenuItem(this, QStringLiteral("Helptopic"), QStringLiteral("Справка"));
    about = new TMenuItem(this, QStringLiteral("about"), QStringLiteral("О программе"));
    Helpmenu->addAction(Helptopic);
    Helpmenu->addAction(about);
}

void TForm1::chainTabOrder()
{
    // Counting panel, destinations panel (selectors, then quantities, then its buttons),
    // then the mode button; fields without a tab stop take the focus only by a click.
    QList<QWidget *> chain = {Edit1, ComboBox1, ComboBox2};
    for (TComboBox *selector : RowSelector)
        chain << selector;
    for (TEdit *quantity : RowQuantity)
        chain << quantity;
    chain << BitBtn5 << BitBtn6 << BitBtn1;
    // setTabOrder links just two widgets, so the chain is laid as overlapping pairs: 26 widgets
    // make 25 links. A control added to the window needs its place in this list, or its tab
    // position follows from the order of creation.
    for (qsizetype i = 0; i + 1 < chain.size(); ++i)
        QWidget::setTabOrder(chain[i], chain[i + 1]);
}

void TForm1::bindEvents()
{
    // The lambdas capture the helper itself and not this local name, so they stay valid after
    // bindEvents returns, for as long as the unique_ptr keeps the same object. Binding happens
    // after the build, so the starting texts and indexes reach no handler.
    RunFigures &figures = *m_runFigures;
    Edit1->OnKeyPress = [&figures](QChar &key) { figures.Edit1KeyPress(key); };
    Edit1->OnChange = [&figures] { figures.Edit1Change(); };
    Edit1->OnKeyUp = [&figures](int) { figures.Edit1KeyUp(); };
    ComboBox1->OnChange = [&figures] { figures.ComboBox1Change(); };
    Edit10->OnChange = [&figures] { figures.Edit10Change(); };

    CounterMessages &messages = *m_counterMessages;
    BComPort1->OnRxChar = [&messages](TBComPort *sender, int count) { messages.BComPort1RxChar(sender, count); };
    BComPort1->OnDeviceLost = [&messages](const QString &message) { messages.deviceLost(message); };

    Modes &modes = *m_modes;
    BitBtn1->OnClick = [&modes] { modes.BitBtn1Click(); };
    BitBtn3->OnClick = [&modes] { modes.BitBtn3Click(); };
    com1port->OnClick = [&modes] { modes.com1portClick(); };
    COM2port->OnClick = [&modes] { modes.COM2portClick(); };

    DestinationRows &rows = *m_destinationRows;
    Edit2->OnChange = [&rows] { rows.Edit2Change(); };
    // Stops at nine of the ten rows: the last selector has no row after it and gets no handler.
    // The row number is captured by value, because the loop variable is gone by the time a handler
    // runs.
    for (int row = 0; row < 9; ++row)
        RowSelector[row]->OnChange = [&rows, row] { rows.selectorChange(row); };
    BitBtn6->OnClick = [&rows] { rows.BitBtn6Click(); };
    BitBtn5->OnClick = [this] { BitBtn5Click(); };

    // Flips the tick, which MainSettings::keepLastRun reads when the settings are saved.
    CheckBox1->OnClick = [this] { CheckBox1->SetChecked(!CheckBox1->Checked()); };
    BitBtn2->OnClick = [this] { BitBtn2Click(); };
    Exitmenu->OnClick = [this] { ExitmenuClick(); };
    about->OnClick = [this] { aboutClick(); };
}

void TForm1::FormCreate()
{
    // A failed step ends the sequence; the window still opens with what was set up.
    runHandler([this] {
        MainSettings settings(*this);
        loadLastParams(m_dataFolder, settings);
        // Follows the load, so that the figures start from the restored run, bundle size and
        // format and not from the defaults set while building.
        m_runFigures->update();
        reloadSelectorsIfFileExists(*this);
    });
}

void TForm1::FormDestroy()
{
    // Runs inside the destructor, where an escaping exception would terminate the program. The
    // port is closed before the settings are written.
    runHandler([this] {
        m_modes->closePortAtExit();
        const MainSettings settings(*this);
        saveLastParams(m_dataFolder, settings);
    });
}

void TForm1::BitBtn2Click()
{
    // Closing only hides the window here; the port and the settings are dealt with later, in the
    // destructor.
    close();
}

void TForm1::ExitmenuClick()
{
    close();
}

void TForm1::aboutClick()
{
    // Nothing happens until Form2 has been set. exec() returns only after the dialog is closed.
    if (Form2)
        Form2->exec();
}

void TForm1::BitBtn5Click()
{
    // Modal like the about box, but its edits reach the selectors while it is still open, as each
    // one triggers a reload.
    if (Form3)
        Form3->exec();
}

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events come again, for instance when a minimised window is restored. The flag limits
    // centring to the first one, so a window the user has moved stays where it was put.
    if (!m_centred) {
        m_centred = true;
        centreOnScreen(*this);
    }
}
