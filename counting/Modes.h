#pragma once

#include <QString>

class TForm1;

// The mode button's caption is the mode: exactly this text means Ready.
QString readyCaption();

// Ready and Counting. The mode is the mode button's caption; Counting holds the counter
// port open and locks the settings.
class Modes
{
public:
    explicit Modes(TForm1 &form) : m_form(form) {}

    bool isReady() const;

    void BitBtn1Click();
    void BitBtn3Click();
    void com1portClick();
    void COM2portClick();

    // First step of closing the program: the port goes before the settings are written.
    void closePortAtExit();

private:
    void enterReady();
    void applyCountingLocks();

    TForm1 &m_form;
};
