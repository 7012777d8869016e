#include "operator/JobDialog.h"

#include "textconv/LineBreaks.h"
#include "textconv/Wording.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QValidator>

namespace dravo {

namespace {

// The name and the order number are one line each, in the journal, the tables and on the
// labels: a line break pasted into a field, or kept from before, becomes a space as it comes.
class OneLineValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &) const override
    {
        input = withoutLineBreaks(input);
        return Acceptable;
    }
};

QLineEdit *textField(QDialog *dialog, const QString &objectName, const QString &text, int maxLength)
{
    auto *field = new QLineEdit(dialog);
    field->setObjectName(objectName);
    field->setMaxLength(maxLength);
    field->setValidator(new OneLineValidator(field));
    field->setText(text);
    field->setMinimumWidth(280);
    return field;
}

} // namespace

JobDialog::JobDialog(QWidget *parent, const JobIdentity &job)
    : QDialog(parent), m_name(textField(this, QStringLiteral("jobName"), job.name, 120)),
      m_orderNumber(textField(this, QStringLiteral("orderNumber"), job.orderNumber, 40))
{
    setObjectName(QStringLiteral("JobDialog"));
    setWindowTitle(wording("JobDialog", "Задание"));
    auto *layout = new QFormLayout(this);
    layout->addRow(wording("JobDialog", "Название:"), m_name);
    layout->addRow(wording("JobDialog", "Номер заказа:"), m_orderNumber);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addRow(buttons);
}

JobIdentity JobDialog::job() const
{
    return {m_name->text().trimmed(), m_orderNumber->text().trimmed()};
}

} // namespace dravo
