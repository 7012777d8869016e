#include "counting/CounterFigures.h"

#include "controls/Selector.h"
#include "controls/TextField.h"
#include "counting/CounterDecoder.h"
#include "counting/Metres.h"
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
    TextField &linear = m_fields.linearMetres;
    TextField &square = m_fields.squareMetres;
    linear.write(generalText(linearMetres(lengthCount)));
    linear.write(decimalText(double(parseReal(linear.text()))));
    // The square metres come from the two-decimal linear text, as the operator sees it.
    const long double shownLinear = parseReal(linear.text());
    square.write(generalText(squareMetres(parseInteger(m_fields.format.choice()), shownLinear)));
    square.write(decimalText(double(parseReal(square.text()))));
}

void CounterFigures::recompute()
{
    m_runFigures.updateRemaining();
    m_fields.countedBundles.write(
        wholeQuotient(parseInteger(m_fields.count.text()), parseInteger(m_fields.bundleSize.choice())));
}
