#include "controls/TextField.h"

#include "controls/DisabledLook.h"
#include "textconv/ErrorRoute.h"

#include <QKeyEvent>
#include <QSet>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QValidator>

namespace dravo {

void keepDigitsOnly(QChar &key)
{
    const bool digit = key >= QLatin1Char('0') && key <= QLatin1Char('9');
    const bool backspace = key == QChar(8);
    if (!digit && !backspace)
        key = QChar();
}

// QLineEdit::setMaxLength would also cut texts set from code, so the key filter, the limit
// and the upper case are applied here, to the user's input only.
class TypedInputRule : public QValidator
{
public:
    explicit TypedInputRule(TextField *field, QObject *parent) : QValidator(parent), m_field(field) {}

    State validate(QString &input, int &pos) const override
    {
        if (m_field->m_writing)
            return Acceptable;
        const QString offered = input;
        if (m_field->m_keyFilter)
            filterInserted(input, pos);
        if (m_field->m_upperCase) {
            for (QChar &c : input)
                c = c.toUpper();
        }
        if (m_field->m_typedLimit > 0) {
            // A longer text the program wrote may still be shortened by the user.
            const qsizetype allowed = std::max<qsizetype>(m_field->m_typedLimit, m_field->m_shownText.size());
            const qsizetype excess = input.size() - allowed;
            if (excess > 0) {
                const int start = std::max(0, pos - int(excess));
                input.remove(start, excess);
                pos = start;
            }
        }
        // The line edit forgets its undo steps when its input is changed here.
        if (input != offered)
            m_field->m_undoneByCtrlZ = m_field->m_shownText;
        return Acceptable;
    }

private:
    // What came in before the caret (a paste, a drop, a typed key the filter has already
    // seen) passes the key filter; the text around it stays as it was.
    void filterInserted(QString &input, int &pos) const
    {
        const QString &before = m_field->m_shownText;
        const qsizetype tail = input.size() - pos;
        if (tail < 0 || tail > before.size() || !before.endsWith(QStringView(input).right(tail)))
            return;
        const qsizetype insertedEnd = pos;
        const qsizetype headRoom = std::min(insertedEnd, before.size() - tail);
        qsizetype head = 0;
        while (head < headRoom && before[head] == input[head])
            ++head;
        QString kept;
        for (qsizetype i = head; i < insertedEnd; ++i) {
            QChar key = input[i];
            runHandler([&] { m_field->m_keyFilter(key); });
            if (!key.isNull() && key != QChar(8))
                kept += key;
        }
        if (kept.size() == insertedEnd - head)
            return;
        // Nothing of it passes: the field stays as it was, as for a key the filter drops.
        if (kept.isEmpty()) {
            input = before;
            pos = int(head);
            return;
        }
        input.replace(head, insertedEnd - head, kept);
        pos = int(head + kept.size());
    }

    TextField *m_field;
};

// The line edit under a TextField: it hands typed characters to the field's key filter
// and tells it when a key is let go.
class FieldEdit : public QLineEdit
{
public:
    FieldEdit(QWidget *parent, TextField *field) : QLineEdit(parent), m_field(field) {}

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        m_keysDown.insert(event->key());
        if (event->matches(QKeySequence::Undo) && !isReadOnly() && !isUndoAvailable() && m_field->undoProgramsAnswer()) {
            event->accept();
            return;
        }
        // Delete types no character, whatever text the platform attaches to it; the
        // standard editing keys carry control characters that are no typing either.
        const bool typesText = !event->text().isEmpty() && event->key() != Qt::Key_Delete && !isEditingKey(event);
        if (!typesText) {
            QLineEdit::keyPressEvent(event);
            return;
        }
        const QString kept = m_field->m_keyFilter ? filteredTyping(event->text()) : event->text();
        if (!kept.isEmpty() && m_field->m_typeOverShown && text() == m_field->m_typedOver)
            selectAll();
        if (kept == event->text()) {
            // As typed: the line edit decides what it takes (Enter goes on to the dialog).
            QLineEdit::keyPressEvent(event);
            return;
        }
        if (!kept.isEmpty()) {
            QKeyEvent changed(event->type(), event->key(), event->modifiers(), kept, event->isAutoRepeat());
            QLineEdit::keyPressEvent(&changed);
        }
        event->accept();
    }

    // Only a key pressed here: the Enter or Esc that closes a box this field raised is let
    // go here, and must not raise the box again.
    void keyReleaseEvent(QKeyEvent *event) override
    {
        QLineEdit::keyReleaseEvent(event);
        if (!event->isAutoRepeat() && m_keysDown.remove(event->key()))
            emit m_field->keyReleased();
    }

    void focusOutEvent(QFocusEvent *event) override
    {
        m_keysDown.clear();
        QLineEdit::focusOutEvent(event);
    }

private:
    static bool isEditingKey(const QKeyEvent *event)
    {
        for (const auto key : {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Paste, QKeySequence::Cut,
                               QKeySequence::Undo, QKeySequence::Redo}) {
            if (event->matches(key))
                return true;
        }
        return false;
    }

    QString filteredTyping(const QString &typed)
    {
        QString kept;
        for (QChar key : typed) {
            runHandler([&] { m_field->m_keyFilter(key); });
            if (!key.isNull())
                kept += key;
        }
        return kept;
    }

    TextField *m_field;
    QSet<int> m_keysDown;
};

TextField::TextField(QWidget *parent, const QString &objectName)
    : QObject(nullptr), m_edit(new FieldEdit(parent, this))
{
    // Owned by its line edit, so the pair lives and dies together and is found through it.
    setParent(m_edit);
    m_edit->setObjectName(objectName);
    m_edit->setValidator(new TypedInputRule(this, m_edit));
    // Qt tells an edit of the user's apart just before it tells of the change.
    connect(m_edit, &QLineEdit::textEdited, this, [this] {
        m_userEditPending = true;
        m_typeOverShown = false;
    });
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString &text) {
        const QString before = std::exchange(m_shownText, text);
        const QScopedValueRollback userEdit(m_inUserEdit, std::exchange(m_userEditPending, false));
        if (m_inUserEdit) {
            m_textBeforeUserEdit = before;
            if (text.size() >= before.size())
                m_deleting = false;
            else if (!std::exchange(m_deleting, true))
                m_textBeforeDeleting = before;
        }
        emit changed();
    });
    followDisabledLook(*m_edit);
    setBackground(Colour::InfoBackground);
}

TextField *TextField::of(const QWidget *field)
{
    return field ? field->findChild<TextField *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QWidget *TextField::widget() const
{
    return m_edit;
}

QString TextField::text() const
{
    return m_edit->text();
}

void TextField::write(const QString &text)
{
    if (text == m_edit->text())
        return;
    // The line edit forgets its undo steps at a text set from code; what the operator had
    // before the edit this write answers is kept for Ctrl+Z instead.
    m_undoneByCtrlZ = !m_inUserEdit ? QString() : m_deleting ? m_textBeforeDeleting : m_textBeforeUserEdit;
    if (!m_inUserEdit)
        m_deleting = false;
    const QScopedValueRollback fromCode(m_writing, true);
    m_typeOverShown = !m_typedOver.isNull() && text == m_typedOver;
    m_edit->setText(text);
    // A figure wider than its field shows its beginning, as a classic edit control does;
    // a write answering the user's own typing leaves the caret where the typing goes on.
    if (!m_inUserEdit)
        m_edit->setCursorPosition(0);
}

bool TextField::undoProgramsAnswer()
{
    if (m_undoneByCtrlZ.isNull())
        return false;
    write(std::exchange(m_undoneByCtrlZ, QString()));
    m_edit->end(false);
    return true;
}

void TextField::limitTyping(int characters)
{
    m_typedLimit = characters;
}

void TextField::typeUpperCase(bool upper)
{
    m_upperCase = upper;
}

void TextField::filterTypedKeys(std::function<void(QChar &)> filter)
{
    m_keyFilter = std::move(filter);
}

void TextField::typeOver(const QString &text)
{
    m_typedOver = text;
    m_typeOverShown = m_edit->text() == text;
}

void TextField::setBackground(Colour colour)
{
    m_background = colour;
    // Unchanged colours are set again on every count; a palette change is not cheap.
    if (m_edit->palette().color(QPalette::Active, QPalette::Base) == toQColor(colour))
        return;
    QPalette p = m_edit->palette();
    p.setColor(QPalette::Base, toQColor(colour));
    m_edit->setPalette(p);
    refreshDisabledLook(*m_edit);
}

void TextField::setTextColour(Colour colour)
{
    if (m_edit->palette().color(QPalette::Active, QPalette::Text) == toQColor(colour))
        return;
    QPalette p = m_edit->palette();
    p.setColor(QPalette::Text, toQColor(colour));
    m_edit->setPalette(p);
    refreshDisabledLook(*m_edit);
}

bool TextField::isReadOnly() const
{
    return m_edit->isReadOnly();
}

void TextField::setReadOnly(bool readOnly)
{
    m_edit->setReadOnly(readOnly);
}

bool TextField::isEnabled() const
{
    return m_edit->isEnabled();
}

void TextField::setEnabled(bool enabled)
{
    m_edit->setEnabled(enabled);
}

} // namespace dravo
