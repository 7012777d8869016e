#pragma once

#include "controls/Colors.h"

#include <QLineEdit>
#include <functional>

// A one-line field. Writes from code raise the change event exactly as typing does (only
// when the text changes, read-only or disabled alike); the length limit and the upper
// case apply to what the user types or pastes only, never to a text the program writes.
class TEdit : public QLineEdit
{
public:
    TEdit(QWidget *parent, const QString &name);

    QString Text() const { return text(); }
    void SetText(const QString &text);

    void SetMaxLength(int characters) { m_maxLength = characters; }
    void SetUpperCase(bool upper) { m_upperCase = upper; }

    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    void SetFontColor(TColor color);

    std::function<void()> OnChange;
    // Sees each typed character before the field takes it; setting it to QChar() drops it.
    std::function<void(QChar &key)> OnKeyPress;
    std::function<void(int key)> OnKeyUp;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    friend class TypedInputRule;

    QString filteredTyping(const QString &typed);

    int m_maxLength = 0;
    bool m_upperCase = false;
    bool m_writingFromCode = false;
    // The text before the edit under validation (QLineEdit already holds the new one then).
    QString m_shownText;
    TColor m_color = TColor::clInfoBk;
};
