#include "counting/RunFigures.h"

#include "controls/ErrorReport.h"
#include "controls/Selector.h"
#include "controls/TextField.h"
#include "textconv/FieldText.h"

using namespace fieldtext;

namespace {

// Digits and backspace pass; every other typed character is dropped.
void digitsOnly(QChar &key)
{
    const bool digit = key >= QLatin1Char('0') && key <= QLatin1Char('9');
    const bool backspace = key == QChar(8);
    if (!digit && !backspace)
        key = QChar();
}

} // namespace

RunFigures::RunFigures(const RunFields &fields) : m_fields(fields)
{
    m_fields.run.filterTypedKeys(digitsOnly);
    // The "0" the program puts into an empty run is no digit of the operator's.
    m_fields.run.typeOver(QStringLiteral("0"));
    connectHandler(&m_fields.run, &TextField::changed, this, [this] { keepRunNonEmpty(); });
    // The figures follow the run once a key is let go, not on every repeat of a held key.
    connectHandler(&m_fields.run, &TextField::keyReleased, this, [this] { update(); });
    connectHandler(&m_fields.bundleSize, &Selector::chosen, this, [this] { update(); });
    connectHandler(&m_fields.remaining, &TextField::changed, this, [this] { warnNearTheEnd(); });
}

void RunFigures::keepRunNonEmpty()
{
    if (m_fields.run.text().isEmpty())
        m_fields.run.write(QStringLiteral("0"));
}

void RunFigures::update()
{
    const RunFields &f = m_fields;
    f.bundles.write(wholeQuotient(parseInteger(f.run.text()), parseInteger(f.bundleSize.choice())));
    f.remainder.write(integerText(qint64(parseInteger(f.run.text()))
                                  - qint64(parseInteger(f.bundleSize.choice())) * parseInteger(f.bundles.text())));
    updateRemaining();
}

void RunFigures::updateRemaining()
{
    const RunFields &f = m_fields;
    f.remaining.write(integerText(qint64(parseInteger(f.run.text())) - parseInteger(f.count.text())));
}

void RunFigures::warnNearTheEnd()
{
    TextField &remaining = m_fields.remaining;
    const bool nearTheEnd = parseInteger(remaining.text()) <= 10;
    remaining.setTextColour(nearTheEnd ? Colour::Yellow : Colour::Blue);
    remaining.setBackground(nearTheEnd ? Colour::Red : Colour::InfoBackground);
    if (parseInteger(remaining.text()) < 1)
        remaining.write(QStringLiteral("0"));
}
