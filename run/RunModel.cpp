/*
 * Holds the figures of a run in progress and tells its listeners by signals when they change.
 * Setting the run, the bundle size or the count works nothing else out: the remaining copies and
 * the bundles follow when update() or recompute() is called, and the destination rows when
 * checkDestinations() is. A figure that could not be read is kept as given and throws only where a
 * method needs its value.
 */
#include "run/RunModel.h"

#include "run/Metres.h"
#include "textconv/Exception.h"
#include "textconv/FieldText.h"

#include <QScopeGuard>

#include <algorithm>
#include <utility>

namespace dravo {

qint32 WholeBundles::whole() const
{
    return qint32(qint64(copies) / bundleSize);
}

QString WholeBundles::text() const
{
    return fieldtext::wholeQuotient(copies, bundleSize);
}

void RunModel::setRun(const GivenFigure &run)
{
    m_run = run;
}

void RunModel::setBundleSize(const GivenFigure &bundleSize)
{
    m_bundleSize = bundleSize;
}

void RunModel::setFormat(const GivenFigure &format)
{
    m_format = format;
}

void RunModel::setCount(qint32 count)
{
    if (std::exchange(m_count, count) != count)
        emit countChanged();
}

void RunModel::setLengthCount(qint32 lengthCount)
{
    const qint64 linear = shownHundredths(linearMetres(lengthCount));
    // The square metres come from the linear metres as the operator sees them.
    setMetres(linear, shownSquareHundredths(m_format.value(), linear));
}

void RunModel::setMetres(qint64 linearHundredths, qint64 squareHundredths)
{
    const bool changed = linearHundredths != m_linearHundredths || squareHundredths != m_squareHundredths
                         || std::exchange(m_metresZeroed, false);
    m_linearHundredths = linearHundredths;
    m_squareHundredths = squareHundredths;
    if (changed)
        emit metresChanged();
}

void RunModel::zeroCounter()
{
    setCount(0);
    // The flag makes the first zeroing announce itself even if both figures are 0 already;
    // repeating it straight away is silent.
    const bool changed = m_linearHundredths != 0 || m_squareHundredths != 0 || !m_metresZeroed;
    m_linearHundredths = 0;
    m_squareHundredths = 0;
    m_metresZeroed = true;
    if (changed)
        emit metresChanged();
}

void RunModel::update()
{
    // Both values are read before anything is stored, so an unreadable one leaves the old figures
    // whole. A run of 1050 in bundles of 100 gives 10 whole ones and a remainder of 50.
    const WholeBundles bundles{m_run.value(), m_bundleSize.value()};
    m_bundles = bundles;
    m_remainder = qint64(bundles.copies) - qint64(bundles.bundleSize) * bundles.whole();
    emit runFiguresChanged();
    updateRemaining();
}

void RunModel::updateRemaining()
{
    setRemaining(qint64(m_run.value()) - m_count);
}

void RunModel::recompute()
{
    updateRemaining();
    const WholeBundles counted{m_count, m_bundleSize.value()};
    if (counted.copies == m_countedBundles.copies && counted.bundleSize == m_countedBundles.bundleSize)
        return;
    m_countedBundles = counted;
    emit runFiguresChanged();
}

// The state follows each change of the remaining copies: a figure the same as before
// changes nothing, and the figure shown never goes below 0.
void RunModel::setRemaining(qint64 remaining)
{
    if (remaining == m_remaining)
        return;
    const bool near = remaining <= 10;
    // Only the step across the limit counts: going from 11 to 10 emits nearTheEnd, going on to 9
    // does not, and a rise above 10 arms it again.
    const bool cameNear = near && !m_nearTheEnd;
    m_nearTheEnd = near;
    m_remaining = std::max<qint64>(remaining, 0);
    emit runFiguresChanged();
    if (cameNear)
        emit nearTheEnd();
}

void RunModel::chooseDestination(int row, const QString &name)
{
    if (std::exchange(m_rows[row].name, name) != name)
        emit rowsChanged();
}

void RunModel::setQuantity(int row, const GivenFigure &quantity)
{
    m_rows[row].quantity = quantity;
    emit rowsChanged();
}

void RunModel::markDone(int row)
{
    m_rows[row].done = true;
    emit rowsChanged();
}

void RunModel::setTotals(qint64 total, qint64 difference)
{
    m_total = total;
    m_difference = difference;
    emit rowsChanged();
}

void RunModel::resetRows()
{
    m_rows = {};
    m_total = 0;
    m_difference = 0;
    emit rowsChanged();
}

void RunModel::reopenRows()
{
    for (Row &row : m_rows)
        row.done = false;
    emit rowsChanged();
}

// A row is reached at the sum of its own quantity and those above it: 300 and 200 put the second
// row at 500. An unreadable quantity in any of them throws.
qint64 RunModel::cumulativeQuantity(int row) const
{
    qint64 cumulative = 0;
    for (int above = 0; above <= row; ++above)
        cumulative += m_rows[above].quantity.value();
    return cumulative;
}

void RunModel::checkDestinations()
{
    // Rows turned done before a quantity that is no number stay done.
    bool changed = false;
    // The guard also runs when value() throws, and gives one rowsChanged for the whole pass.
    const auto tell = qScopeGuard([&] {
        if (changed)
            emit rowsChanged();
    });
    for (int row = 0; row < destinationRowCount; ++row) {
        Row &r = m_rows[row];
        if (r.done || r.name.isEmpty())
            continue;
        if (m_count < cumulativeQuantity(row))
            continue;
        r.done = true;
        m_total += r.quantity.value();
        changed = true;
        emit rowDone(row);
    }
    if (!m_rows[0].name.isEmpty() && m_rows[0].quantity.value() > 0) {
        const qint64 difference = qint64(m_count) - m_total;
        changed = changed || difference != m_difference;
        m_difference = difference;
    }
}

std::optional<RunModel::Need> RunModel::currentNeed() const
{
    try {
        for (int row = 0; row < destinationRowCount; ++row) {
            // With rows of 300 and 200, the first done and 350 counted, the need is 500 - 350 =
            // 150. An unreadable quantity on the way gives no need instead of an error.
            if (!m_rows[row].done && !m_rows[row].name.isEmpty())
                return Need{m_rows[row].name, cumulativeQuantity(row) - m_count};
        }
    } catch (const ConversionError &) {
    }
    return std::nullopt;
}

} // namespace dravo
