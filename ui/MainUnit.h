#pragma once

#include "port/PortDevices.h"

#include <QWidget>
#include <array>
#include <memory>

class QLabel;
class QMenu;
class QMenuBar;
class TBComPort;
class TBitBtn;
class TComboBox;
class TEdit;
class TForm2;
class TForm3;
class TLabel;
class TMenuItem;
class TPanel;
class RunFigures;
class CounterMessages;
class Modes;
class DestinationRows;
class StatusLine;

// What the main window needs from outside: the data folder and where the port names lead.
// The program derives both from the user's home; tests point them at temporary places.
struct MainSetup
{
    QString dataFolder;
    PortDevices ports;
};

// The counting window. Its controls are the state: every figure is the text of a field.
class TForm1 : public QWidget
{
public:
    explicit TForm1(const MainSetup &setup);
    ~TForm1() override;

    const QString &dataFolder() const { return m_dataFolder; }

    // Counting panel.
    TPanel *Panel1;
    TEdit *Edit1;         // run
    TComboBox *ComboBox1; // bundle size
    TComboBox *ComboBox2; // format
    TEdit *Edit2;         // count
    TEdit *Edit6;         // counted bundles
    TEdit *Edit10;        // remaining
    TEdit *Edit4;         // bundles
    TEdit *Edit5;         // remainder
    TEdit *Edit3;         // linear metres
    TEdit *Edit7;         // square metres

    // Destinations panel: row n has RowSelector[n-1] and RowQuantity[n-1].
    TPanel *Panel3;
    std::array<TComboBox *, 10> RowSelector;
    std::array<TEdit *, 10> RowQuantity;
    TEdit *Edit20;  // total
    TEdit *Edit9;   // difference
    TBitBtn *BitBtn5; // destinations list
    TBitBtn *BitBtn6; // rows reset

    TBitBtn *BitBtn1; // mode
    TBitBtn *BitBtn3; // zero
    TBitBtn *BitBtn2; // exit

    QMenuBar *MainMenu1;
    QMenu *Filemenu;
    TMenuItem *Exitmenu;
    QMenu *N1;
    QMenu *Comport;
    TMenuItem *com1port;
    TMenuItem *COM2port;
    TMenuItem *CheckBox1;
    QMenu *Helpmenu;
    TMenuItem *Helptopic;
    TMenuItem *about;

    TBComPort *BComPort1;

    // Device errors are shown here, never in a modal box.
    StatusLine *Status;

    // Set by the program body once the two dialogs exist.
    TForm2 *Form2 = nullptr;
    TForm3 *Form3 = nullptr;

    RunFigures &runFigures() { return *m_runFigures; }
    CounterMessages &counterMessages() { return *m_counterMessages; }
    Modes &modes() { return *m_modes; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildCountingPanel(QWidget *client);
    void buildDestinationsPanel(QWidget *client);
    void buildButtons(QWidget *client);
    void buildMenu();
    void chainTabOrder();
    void bindEvents();
    void FormCreate();
    void FormDestroy();
    void BitBtn2Click();
    void ExitmenuClick();
    void aboutClick();
    void BitBtn5Click();

    QString m_dataFolder;
    std::unique_ptr<RunFigures> m_runFigures;
    std::unique_ptr<CounterMessages> m_counterMessages;
    std::unique_ptr<Modes> m_modes;
    std::unique_ptr<DestinationRows> m_destinationRows;
    bool m_centred = false;
};
