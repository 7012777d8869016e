#include "counting/CounterFigures.h"

#include "controls/Selector.h"
#include "controls/TextField.h"
#include "counting/CounterDecoder.h"
#include "run/Metres.h"
#include "counting/RunFigures.h"
#include "textconv/FieldText.h"

using namespace fieldtext;

CounterFigures::CounterFigures(const CounterFields &fields, RunFigures &runFigures)
    : m_fields(fields), m_runFigures(runFigures)
{
}

void CounterFigures::apply(const CounterReading &reading)
{
    if (reading.lengthCount)
        showLength(*reading.lengthCount);
    if (reading.copies)
        m_fields.count.write(integerText(*reading.copies));
    if (!reading.error.isEmpty())
        throw ConversionError(reading.error);
}

void CounterFigures::showLength(qint32 lengthCount)
{
    // Each metres figure is the two-decimal text of its general text read back. The general
    // text is not shown first: neither field has a change handler, nothing is painted
    // between the two writes, and a field write is the costliest step of a message.
    const auto twoDecimals = [](long double metres) { return decimalText(double(parseReal(generalText(metres)))); };
    m_fields.linearMetres.write(twoDecimals(linearMetres(lengthCount)));
    // The square metres come from the two-decimal linear text, as the operator sees it.
    const long double shownLinear = parseReal(m_fields.linearMetres.text());
    m_fields.squareMetres.write(twoDecimals(squareMetres(parseInteger(m_fields.format.choice()), shownLinear)));
}

void CounterFigures::recompute()
{
    m_runFigures.updateRemaining();
    m_fields.countedBundles.write(
        wholeQuotient(parseInteger(m_fields.count.text()), parseInteger(m_fields.bundleSize.choice())));
}
