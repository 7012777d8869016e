/*
 * Turns destination rows done as the count reaches their cumulative quantities, and writes the
 * total and the difference to match. A row's state is kept only in the background colour of its
 * quantity field, which checkDestinations() and currentNeed() read, so a change of colour is a
 * change of state. Changes of the count, choices and the reset button drive it through signals;
 * locking and unlocking are left to the caller.
 */
#include "destinations/DestinationRows.h"

#include "controls/ErrorReport.h"
#include "controls/Selector.h"
#include "controls/TextField.h"
#include "textconv/FieldText.h"

#include <QPushButton>

using namespace fieldtext;

namespace {

constexpr Colour pending = Colour::InfoBackground;
constexpr Colour done = Colour::Lime;

// A quantity is the operator's figure: one that is no number is the operator's to put right.
qint32 quantityOf(const TextField &quantity, int row)
{
    return parseOperatorInteger(quantity.text(), QStringLiteral("Количество в строке %1").arg(row + 1));
}

} // namespace

DestinationRows::DestinationRows(const DestinationRowFields &fields) : m_fields(fields)
{
    connectHandler(&m_fields.count, &TextField::changed, this, [this] { checkDestinations(); });
    for (TextField *quantity : m_fields.quantities)
        quantity->filterTypedKeys(keepDigitsOnly);
    // The last row has nothing below it to open.
    for (int row = 0; row + 1 < destinationRowCount; ++row)
        connectHandler(m_fields.selectors[row], &Selector::chosen, this, [this, row] { followChoice(row); });
    connectHandler(&m_fields.resetButton, &QPushButton::clicked, this, [this] { resetRows(); });
}

void DestinationRows::checkDestinations()
{
    const DestinationRowFields &f = m_fields;
    for (int row = 0; row < destinationRowCount; ++row) {
        // A done row is passed over, so its quantity enters the total once.
        if (f.quantities[row]->background() != pending || !f.selectors[row]->hasChoice())
            continue;
        // Summed afresh from the top for each row, counting the rows above whatever their state.
        // Quantities of 500, 300 and 200 give thresholds of 500, 800 and 1000; a count of 800
        // completes the first two rows.
        qint64 cumulative = 0;
        for (int above = 0; above <= row; ++above)
            cumulative += quantityOf(*f.quantities[above], above);
        if (parseInteger(f.count.text()) < cumulative)
            continue;
        f.quantities[row]->setBackground(done);
        f.total.write(integerText(qint64(parseInteger(f.total.text())) + quantityOf(*f.quantities[row], row)));
        // Comes after the colour and the total, so a handler finds isDone() true and the quantity
        // already added.
        emit rowDone(row);
    }
    // With a count of 830 and a total of 800 the difference is 30. It is left as it was while the
    // first row has no destination or a quantity of 0.
    if (f.selectors[0]->hasChoice() && quantityOf(*f.quantities[0], 0) > 0)
        f.difference.write(integerText(qint64(parseInteger(f.count.text())) - parseInteger(f.total.text())));
}

void DestinationRows::followChoice(int row)
{
    const bool chosen = m_fields.selectors[row]->hasChoice();
    m_fields.selectors[row + 1]->setEnabled(chosen);
    m_fields.quantities[row + 1]->setEnabled(chosen);
}

void DestinationRows::resetRows()
{
    const DestinationRowFields &f = m_fields;
    for (Selector *selector : f.selectors)
        selector->choose(-1);
    for (TextField *quantity : f.quantities)
        quantity->write(QStringLiteral("0"));
    f.total.write(QStringLiteral("0"));
    f.difference.write(QStringLiteral("0"));
    for (TextField *quantity : f.quantities)
        quantity->setBackground(pending);
    for (int row = 1; row < destinationRowCount; ++row)
        f.selectors[row]->setEnabled(false);
    for (int row = 1; row < destinationRowCount; ++row)
        f.quantities[row]->setEnabled(false);
}

bool DestinationRows::isDone(int row) const
{
    return m_fields.quantities[row]->background() == done;
}

void DestinationRows::markDone(int row)
{
    // Emits no rowDone(), so what hangs on that signal does not run for a restored row.
    m_fields.quantities[row]->setBackground(done);
}

std::optional<DestinationRows::Need> DestinationRows::currentNeed() const
{
    const DestinationRowFields &f = m_fields;
    try {
        qint64 cumulative = 0;
        for (int row = 0; row < destinationRowCount; ++row) {
            // Done rows and rows without a choice add to the sum too. With 500 done, 300 pending
            // and a count of 620, the need is 800 - 620 = 180.
            cumulative += parseInteger(f.quantities[row]->text());
            if (f.quantities[row]->background() == pending && f.selectors[row]->hasChoice())
                return Need{f.selectors[row]->choice(), cumulative - parseInteger(f.count.text())};
        }
    } catch (const ConversionError &) {
    }
    return std::nullopt;
}

void DestinationRows::lockForCounting()
{
    for (TextField *quantity : m_fields.quantities)
        quantity->setReadOnly(true);
    m_fields.panel.setEnabled(false);
}

void DestinationRows::unlockForReady()
{
    m_fields.panel.setEnabled(true);
    for (TextField *quantity : m_fields.quantities)
        quantity->setReadOnly(false);
    for (TextField *quantity : m_fields.quantities)
        quantity->setBackground(pending);
    // In Qt a child disabled on its own stays disabled when its parent is enabled, so the buttons
    // are enabled one by one. For the same reason, rows inside the panel that followChoice()
    // closed stay closed.
    m_fields.listButton.setEnabled(true);
    m_fields.resetButton.setEnabled(true);
}
