#pragma once

#include "controls/Colour.h"

#include <QObject>
#include <QString>
#include <functional>

class QLineEdit;
class QWidget;

namespace dravo {

class FieldEdit;

// The key filter of a field for a number of copies: digits and backspace pass, every other
// character is dropped (a pasted "1 000" gives 1000, "-5" gives 5).
void keepDigitsOnly(QChar &key);

// A one-line field whose text the program writes as the operator types it: a write from
// code raises the change event exactly as typing does (only when the text changes,
// read-only or disabled alike), and the length limit and upper case apply to what the
// user types or pastes only, never to a text the program writes.
//
// The line edit itself stays inside: Qt's own setText would run the typing rules over
// the program's text, so the only way to change the text from code is write().
class TextField : public QObject
{
    Q_OBJECT
public:
    TextField(QWidget *parent, const QString &objectName);

    // The wrapper of a field found by its object name.
    static TextField *of(const QWidget *field);

    // For placing, focusing and tab order.
    QWidget *widget() const;

    QString text() const;
    void write(const QString &text);

    void limitTyping(int characters);
    void typeUpperCase(bool upper);
    // Sees each typed character before the field takes it; setting it to QChar() drops it.
    // The standard editing keys (select all, copy, paste, cut, undo, redo) never reach it,
    // but what they put into the field does: a paste passes it character by character.
    void filterTypedKeys(std::function<void(QChar &key)> filter);
    // While the field shows this text as the program wrote it, the first character typed
    // replaces it whole (the run's "0": typing 12000 over it gives 12000, not 012000).
    void typeOver(const QString &text);

    Colour background() const { return m_background; }
    void setBackground(Colour colour);
    void setTextColour(Colour colour);

    bool isReadOnly() const;
    void setReadOnly(bool readOnly);
    bool isEnabled() const;
    void setEnabled(bool enabled);

signals:
    void changed();
    // A key was let go while the field had the focus (not for auto-repeats).
    void keyReleased();

private:
    friend class FieldEdit;
    friend class TypedInputRule;

    FieldEdit *m_edit;
    std::function<void(QChar &)> m_keyFilter;
    QString m_typedOver;
    bool m_typeOverShown = false;
    int m_typedLimit = 0;
    bool m_upperCase = false;
    bool m_writing = false;
    bool m_userEditPending = false;
    bool m_inUserEdit = false;
    // Ctrl+Z with nothing left to undo in the line edit: the text the operator had before
    // the program answered an edit by writing (the run's "0" after its last digit went), or
    // before the typing rules changed what came in. False when there is none.
    bool undoProgramsAnswer();

    // The text before the edit under validation (the line edit already holds the new one then).
    QString m_shownText;
    QString m_textBeforeUserEdit;
    // The text before the operator's run of deletions (backspaces one by one, or a cut):
    // Ctrl+Z takes such a run back whole.
    QString m_textBeforeDeleting;
    bool m_deleting = false;
    QString m_undoneByCtrlZ;
    Colour m_background = Colour::InfoBackground;
};

} // namespace dravo
