#include "controls/TextField.h"

#include "controls/DisabledLook.h"
#include "controls/ErrorReport.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QValidator>

// QLineEdit::setMaxLength would also cut texts set from code, so the limit and the upper
// case are applied here, to the user's input only.
class TypedInputRule : public QValidator
{
public:
    explicit TypedInputRule(TextField *field, QObject *parent) : QValidator(parent), m_field(field) {}

    State validate(QString &input, int &pos) const override
    {
        if (m_field->m_writing)
            return Acceptable;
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
        return Acceptable;
    }

private:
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

    void keyReleaseEvent(QKeyEvent *event) override
    {
        QLineEdit::keyReleaseEvent(event);
        if (!event->isAutoRepeat())
            emit m_field->keyReleased();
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
        m_shownText = text;
        const QScopedValueRollback userEdit(m_inUserEdit, std::exchange(m_userEditPending, false));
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
    const QScopedValueRollback fromCode(m_writing, true);
    m_typeOverShown = !m_typedOver.isNull() && text == m_typedOver;
    m_edit->setText(text);
    // A figure wider than its field shows its beginning, as a classic edit control does;
    // a write answering the user's own typing leaves the caret where the typing goes on.
    if (!m_inUserEdit)
        m_edit->setCursorPosition(0);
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
