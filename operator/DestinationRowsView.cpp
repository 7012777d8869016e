/*
 * Joins the destination fields to the run model in both directions. A quantity or a choice goes
 * into the model as soon as its field reports a change, and the model's rowsChanged comes back
 * through showRows, which colours the quantities and writes the two sums. A choice also opens or
 * closes the row below it. Locking and unlocking switch the same panel between counting and ready.
 */
#include "operator/DestinationRowsView.h"

#include "controls/Selector.h"
#include "controls/TextField.h"
#include "textconv/ErrorRoute.h"
#include "textconv/FieldText.h"
#include "textconv/Wording.h"

#include <QPushButton>

namespace dravo {

using namespace fieldtext;

DestinationRowsView::DestinationRowsView(const DestinationRowFields &fields, RunModel &model)
    : m_fields(fields), m_model(model)
{
    for (int row = 0; row < destinationRowCount; ++row) {
        m_fields.quantities[row]->filterTypedKeys(keepDigitsOnly);
        connectHandler(m_fields.quantities[row], &TextField::changed, this, [this, row] { takeQuantity(row); });
        connect(m_fields.selectors[row], &QComboBox::currentIndexChanged, this,
                [this, row] { m_model.chooseDestination(row, m_fields.selectors[row]->choice()); });
        // The last row has nothing below it to open.
        if (row + 1 < destinationRowCount)
            connectHandler(m_fields.selectors[row], &Selector::chosen, this, [this, row] { followChoice(row); });
        // The signals tell of later changes only, so what the fields already hold is read in here.
        // rowsChanged is connected after the loop, so these first reads do not redraw the fields.
        takeQuantity(row);
        m_model.chooseDestination(row, m_fields.selectors[row]->choice());
    }
    connectHandler(&m_fields.resetButton, &QPushButton::clicked, this, [this] { resetRows(); });
    connect(&m_model, &RunModel::rowsChanged, this, [this] { showRows(); });
}

// Rows count from 0 in the code and from 1 for the operator: row 0 is named as "строка 1".
void DestinationRowsView::takeQuantity(int row)
{
    // A quantity is the operator's figure: one that is no number is the operator's to put right.
    m_model.setQuantity(row, GivenFigure::operatorField(m_fields.quantities[row]->text(),
                                                        wording("DestinationRowsView", "Количество в строке %1").arg(row + 1)));
}

void DestinationRowsView::followChoice(int row)
{
    // Sets the next row and no other: row 2 opens or closes row 3. The last row must not be
    // passed, as row + 1 would lie past the arrays.
    const bool chosen = m_fields.selectors[row]->hasChoice();
    m_fields.selectors[row + 1]->setEnabled(chosen);
    m_fields.quantities[row + 1]->setEnabled(chosen);
}

void DestinationRowsView::resetRows()
{
    const DestinationRowFields &f = m_fields;
    for (Selector *selector : f.selectors)
        selector->choose(-1);
    for (TextField *quantity : f.quantities)
        quantity->write(QStringLiteral("0"));
    // After the fields, because clearing them sends their changes into the model through the
    // connected signals.
    m_model.resetRows();
    for (int row = 1; row < destinationRowCount; ++row)
        f.selectors[row]->setEnabled(false);
    for (int row = 1; row < destinationRowCount; ++row)
        f.quantities[row]->setEnabled(false);
}

void DestinationRowsView::showRows()
{
    const DestinationRowFields &f = m_fields;
    for (int row = 0; row < destinationRowCount; ++row)
        f.quantities[row]->setBackground(m_model.row(row).done ? Colour::Lime : Colour::InfoBackground);
    f.total.write(integerText(m_model.total()));
    f.difference.write(integerText(m_model.difference()));
}

void DestinationRowsView::lockForCounting()
{
    for (TextField *quantity : m_fields.quantities)
        quantity->setReadOnly(true);
    m_fields.panel.setEnabled(false);
}

void DestinationRowsView::unlockForReady()
{
    m_fields.panel.setEnabled(true);
    for (TextField *quantity : m_fields.quantities)
        quantity->setReadOnly(false);
    m_model.reopenRows();
    // A button disabled on its own stays so when its panel is enabled again, so both are enabled
    // by name.
    m_fields.listButton.setEnabled(true);
    m_fields.resetButton.setEnabled(true);
}

} // namespace dravo
