#include "destinations/DestinationRows.h"

#include "controls/TComboBox.h"
#include "controls/TEdit.h"
#include "textconv/FieldText.h"
#include "ui/MainUnit.h"

using namespace fieldtext;

void DestinationRows::Edit2Change()
{
    TForm1 &f = m_form;
    for (int row = 0; row < 10; ++row) {
        const bool pending = f.RowQuantity[row]->Color() == TColor::clInfoBk;
        if (!pending || f.RowSelector[row]->ItemIndex() < 0)
            continue;
        qint64 cumulative = 0;
        for (int above = 0; above <= row; ++above)
            cumulative += StrToInt(f.RowQuantity[above]->Text());
        if (StrToInt(f.Edit2->Text()) < cumulative)
            continue;
        f.RowQuantity[row]->SetColor(TColor::clLime);
        f.Edit20->SetText(IntToStr(qint64(StrToInt(f.Edit20->Text())) + StrToInt(f.RowQuantity[row]->Text())));
    }
    if (f.RowSelector[0]->ItemIndex() >= 0 && StrToInt(f.RowQuantity[0]->Text()) > 0)
        f.Edit9->SetText(IntToStr(qint64(StrToInt(f.Edit2->Text())) - StrToInt(f.Edit20->Text())));
}

void DestinationRows::selectorChange(int row)
{
    const bool chosen = m_form.RowSelector[row]->ItemIndex() >= 0;
    m_form.RowSelector[row + 1]->setEnabled(chosen);
    m_form.RowQuantity[row + 1]->setEnabled(chosen);
}

void DestinationRows::BitBtn6Click()
{
    TForm1 &f = m_form;
    for (TComboBox *selector : f.RowSelector)
        selector->SetItemIndex(-1);
    for (TEdit *quantity : f.RowQuantity)
        quantity->SetText(QStringLiteral("0"));
    f.Edit20->SetText(QStringLiteral("0"));
    f.Edit9->SetText(QStringLiteral("0"));
    for (TEdit *quantity : f.RowQuantity)
        quantity->SetColor(TColor::clInfoBk);
    for (int row = 1; row < 10; ++row)
        f.RowSelector[row]->setEnabled(false);
    for (int row = 1; row < 10; ++row)
        f.RowQuantity[row]->setEnabled(false);
}
