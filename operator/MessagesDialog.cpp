/*
 * Shows the status line's kept messages as plain read-only text, one entry after another. The
 * constructor builds the controls once and leaves the list empty; showEvent then reads the status
 * line afresh. Messages that arrive while the dialog stands open are listed at its next showing.
 */
#include "operator/MessagesDialog.h"

#include "controls/Colour.h"
#include "controls/Fonts.h"
#include "controls/Pictures.h"
#include "textconv/ErrorText.h"
#include "textconv/FigureText.h"
#include "textconv/Wording.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace dravo {

// The status line is held by reference and read at each showing, so it must outlive the dialog.
MessagesDialog::MessagesDialog(QWidget *parent, const StatusLine &statusLine)
    : QDialog(parent), m_statusLine(statusLine), m_list(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("MessagesDialog"));
    setWindowTitle(wording("MessagesDialog", "Сообщения"));
    setWindowIcon(programIcon());
    setFont(windowFont(12));
    m_list->setObjectName(QStringLiteral("messagesList"));
    m_list->setReadOnly(true);
    m_list->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Set after setReadOnly, which resets these flags itself and would leave out selection by
    // keyboard.
    m_list->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(wording("MessagesDialog", "Закрыть"));
    // The Close button has the reject role, so the box reports its click as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    resize(680, 360);
}

QString MessagesDialog::listed() const
{
    return m_list->toPlainText();
}

void MessagesDialog::showEvent(QShowEvent *event)
{
    QStringList lines;
    for (const StatusLine::Entry &entry : m_statusLine.lastMessages()) {
        QString line = dayText(entry.at.date()) + u' ' + secondText(entry.at.time()) + QStringLiteral("  ") + errorBoxText(entry.message);
        // A message shown three times in a row is one entry ending in "(×3 подряд)"; a single one
        // carries no count.
        if (entry.repeats > 1)
            line += wording("MessagesDialog", "  (×%1 подряд)").arg(entry.repeats);
        lines << line;
    }
    m_list->setPlainText(lines.isEmpty() ? wording("MessagesDialog", "Сообщений не было.") : lines.join(u'\n'));
    // The newest at hand.
    m_list->verticalScrollBar()->setValue(m_list->verticalScrollBar()->maximum());
    QDialog::showEvent(event);
}

} // namespace dravo
