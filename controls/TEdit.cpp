/*
 * Typed text passes two stages: keyPressEvent offers each character to OnKeyPress, then QLineEdit
 * has TypedInputRule apply case and length. A resulting change updates m_shownText and runs
 * OnChange. SetText raises m_writingFromCode, which lets its text through the rule untouched.
 */
#include "controls/TEdit.h"

#include "controls/ErrorReport.h"

#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QValidator>

// QLineEdit::setMaxLength would also cut texts set from code, so the limit and the upper
// case are applied here, to the user's input only.
class TypedInputRule : public QValidator
{
public:
    explicit TypedInputRule(TEdit *edit) : QValidator(edit), m_edit(edit) {}

    State validate(QString &input, int &pos) const override
    {
        if (m_edit->m_writingFromCode)
            return Acceptable;
        if (m_edit->m_upperCase) {
            for (QChar &c : input)
                c = c.toUpper();
        }
        if (m_edit->m_maxLength > 0) {
            // A longer text the program wrote may still be shortened by the user.
            const qsizetype allowed = std::max<qsizetype>(m_edit->m_maxLength, m_edit->m_shownText.size());
            const qsizetype excess = input.size() - allowed;
            if (excess > 0) {
                // The excess is cut just before the caret, where the new characters are. With a
                // limit of 5, typing X into ABCDE after B offers ABXCDE with the caret at 3; one
                // character goes from position 2, leaving ABCDE.
                const int start = std::max(0, pos - int(excess));
                input.remove(start, excess);
                pos = start;
            }
        }
        return Acceptable;
    }

private:
    TEdit *m_edit;
};

TEdit::TEdit(QWidget *parent, const QString &name) : QLineEdit(parent)
{
    setObjectName(name);
    setValidator(new TypedInputRule(this));
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) {
        // Stored before the handler runs: a handler calling SetText updates m_shownText itself,
        // and storing afterwards would put the older text back.
        m_shownText = text;
        runHandler(OnChange);
    });
    SetColor(TColor::clInfoBk);
}

void TEdit::SetText(const QString &text)
{
    if (text == this->text())
        return;
    // The flag stays up while OnChange runs, and a nested SetText restores it to true, not false.
    QScopedValueRollback<bool> fromCode(m_writingFromCode, true);
    setText(text);
}

void TEdit::SetColor(TColor color)
{
    m_color = color;
    QPalette p = palette();
    p.setColor(QPalette::Base, toQColor(color));
    setPalette(p);
}

void TEdit::SetFontColor(TColor color)
{
    QPalette p = palette();
    p.setColor(QPalette::Text, toQColor(color));
    setPalette(p);
}

QString TEdit::filteredTyping(const QString &typed)
{
    QString kept;
    for (QChar key : typed) {
        // The handler gets a copy by reference, so it can replace a character as well as drop it.
        runHandler([&] { OnKeyPress(key); });
        if (!key.isNull())
            kept += key;
    }
    return kept;
}

void TEdit::keyPressEvent(QKeyEvent *event)
{
    // Delete types no character, whatever text the platform attaches to it.
    const bool typesText = !event->text().isEmpty() && event->key() != Qt::Key_Delete;
    if (!OnKeyPress || !typesText) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString kept = filteredTyping(event->text());
    if (kept == event->text()) {
        QLineEdit::keyPressEvent(event);
    } else if (!kept.isEmpty()) {
        QKeyEvent changed(event->type(), event->key(), event->modifiers(), kept, event->isAutoRepeat());
        QLineEdit::keyPressEvent(&changed);
    }
    event->accept();
}

void TEdit::keyReleaseEvent(QKeyEvent *event)
{
    QLineEdit::keyReleaseEvent(event);
    // A held key sends repeated releases; skipping them leaves one OnKeyUp for the real one.
    if (!event->isAutoRepeat() && OnKeyUp)
        runHandler([&] { OnKeyUp(event->key()); });
}
