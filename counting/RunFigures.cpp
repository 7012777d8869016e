/*
 * Recomputes the run's bundles, remainder and remaining copies from the texts of the fields, which
 * hold all the state there is. A key released in the run field or a newly chosen bundle size runs
 * the whole of update(); a change of the remaining field sets its colours and may emit
 * nearTheEnd().
 */
#include "counting/RunFigures.h"

#include "controls/ErrorReport.h"
#include "controls/Selector.h"
#include "controls/TextField.h"
#include "textconv/FieldText.h"

using namespace fieldtext;

namespace {

qint32 runOf(const TextField &run)
{
    return parseOperatorInteger(run.text(), QStringLiteral("Тираж"));
}

} // namespace

RunFigures::RunFigures(const RunFields &fields) : m_fields(fields)
{
    m_fields.run.filterTypedKeys(keepDigitsOnly);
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
    f.bundles.write(wholeQuotient(runOf(f.run), parseInteger(f.bundleSize.choice())));
    // Reads back the bundles just written, so this step must follow that one. A run of 1050 in
    // bundles of 100 gives 10 bundles and 1050 - 10 * 100 = 50 left over. The 64-bit product
    // cannot overflow.
    f.remainder.write(integerText(qint64(runOf(f.run))
                                  - qint64(parseInteger(f.bundleSize.choice())) * parseInteger(f.bundles.text())));
    updateRemaining();
}

void RunFigures::updateRemaining()
{
    const RunFields &f = m_fields;
    f.remaining.write(integerText(qint64(runOf(f.run)) - parseInteger(f.count.text())));
}

void RunFigures::warnNearTheEnd()
{
    TextField &remaining = m_fields.remaining;
    const bool nearTheEnd = parseInteger(remaining.text()) <= 10;
    // The red background is the memory of having warned, so it is read before it is set below.
    // Going from 11 to 10 signals, from 10 to 9 does not.
    const bool cameNear = nearTheEnd && remaining.background() != Colour::Red;
    remaining.setTextColour(nearTheEnd ? Colour::Yellow : Colour::Blue);
    remaining.setBackground(nearTheEnd ? Colour::Red : Colour::InfoBackground);
    if (cameNear)
        emit this->nearTheEnd();
    if (parseInteger(remaining.text()) < 1)
        remaining.write(QStringLiteral("0"));
}
