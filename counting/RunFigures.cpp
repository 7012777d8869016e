#include "counting/RunFigures.h"

#include "controls/TComboBox.h"
#include "controls/TEdit.h"
#include "textconv/FieldText.h"
#include "ui/MainUnit.h"

using namespace fieldtext;

void RunFigures::Edit1KeyPress(QChar &key)
{
    const bool digit = key >= QLatin1Char('0') && key <= QLatin1Char('9');
    const bool backspace = key == QChar(8);
    if (!digit && !backspace)
        key = QChar();
}

void RunFigures::Edit1Change()
{
    if (m_form.Edit1->Text().isEmpty())
        m_form.Edit1->SetText(QStringLiteral("0"));
}

void RunFigures::Edit1KeyUp()
{
    update();
}

void RunFigures::ComboBox1Change()
{
    update();
}

void RunFigures::update()
{
    TForm1 &f = m_form;
    f.Edit4->SetText(WholeQuotient(StrToInt(f.Edit1->Text()), StrToInt(f.ComboBox1->Text())));
    f.Edit5->SetText(IntToStr(qint64(StrToInt(f.Edit1->Text()))
                              - qint64(StrToInt(f.ComboBox1->Text())) * StrToInt(f.Edit4->Text())));
    updateRemaining();
}

void RunFigures::updateRemaining()
{
    TForm1 &f = m_form;
    f.Edit10->SetText(IntToStr(qint64(StrToInt(f.Edit1->Text())) - StrToInt(f.Edit2->Text())));
}

void RunFigures::Edit10Change()
{
    TEdit *remaining = m_form.Edit10;
    const bool nearTheEnd = StrToInt(remaining->Text()) <= 10;
    remaining->SetFontColor(nearTheEnd ? TColor::clYellow : TColor::clBlue);
    remaining->SetColor(nearTheEnd ? TColor::clRed : TColor::clInfoBk);
    if (StrToInt(remaining->Text()) < 1)
        remaining->SetText(QStringLiteral("0"));
}
