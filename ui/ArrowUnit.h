#pragma once

#include <QDialog>

class TBitBtn;
class TEdit;
class TForm1;
class TListBox;

// The destination list dialog: its names list is the master copy of the destinations
// file, and every change is written whole and reloaded into the ten selectors.
class TForm3 : public QDialog
{
public:
    explicit TForm3(TForm1 &mainWindow);

    TListBox *ListBox1;
    TEdit *Edit1;
    TBitBtn *BitBtn1; // add
    TBitBtn *BitBtn2; // delete
    TBitBtn *BitBtn3; // close

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormCreate();
    void BitBtn1Click();
    void BitBtn2Click();
    void recoverStoredNames();
    QString filePath() const;

    TForm1 &m_main;
    // The file existed but could not be read: its names must not be replaced by an empty list.
    bool m_storedNamesUnread = false;
};
