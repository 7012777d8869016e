/*
 * Shows the built-in guide page, read once from the program's resources when the dialog is made. A
 * change of language after that is not seen by an existing dialog.
 */
#include "operator/OperatorGuide.h"

#include "controls/Fonts.h"
#include "controls/Pictures.h"
#include "textconv/Wording.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace dravo {

namespace {

// The guide in the program's language; the Russian one where there is no other.
QString guidePage()
{
    // For English the code is "en", which gives operator-guide-en.html; if the resources hold no
    // such page, the name without a code is used.
    const QString translated =
        QStringLiteral(":/guide/operator-guide-%1.html").arg(QLocale::languageToCode(wordingLocale().language()));
    return QFile::exists(translated) ? translated : QStringLiteral(":/guide/operator-guide.html");
}

} // namespace

OperatorGuide::OperatorGuide(QWidget *parent) : QDialog(parent), m_page(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("OperatorGuide"));
    setWindowTitle(wording("OperatorGuide", "Справка"));
    setWindowIcon(programIcon());
    setFont(windowFont(12));
    m_page->setObjectName(QStringLiteral("guidePage"));
    // A click on a link must not make the browser load another page in place of the guide.
    m_page->setOpenLinks(false);
    QFile page(guidePage());
    // If the page cannot be opened the dialog still comes up, with an empty page. The bytes are
    // decoded as UTF-8 here, whatever the page says of its own encoding.
    if (page.open(QIODevice::ReadOnly))
        m_page->setHtml(QString::fromUtf8(page.readAll()));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(wording("OperatorGuide", "Закрыть"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_page);
    layout->addWidget(buttons);
    resize(640, 600);
}

QString OperatorGuide::text() const
{
    // Taken from the browser's document, so it is the text without the page's markup.
    return m_page->toPlainText();
}

} // namespace dravo
