#pragma once

class TForm1;

// The ten destination rows: as the count grows, each row whose cumulative quantity is
// reached turns done (its quantity field's colour holds the state), the total adds its
// quantity and the difference shows what lies beyond.
class DestinationRows
{
public:
    explicit DestinationRows(TForm1 &form) : m_form(form) {}

    // The completion check, on every change of the count.
    void Edit2Change();
    // The enable chain: a choice in row `row` (0-based, 0 to 8) opens the next row.
    void selectorChange(int row);
    // Rows reset.
    void BitBtn6Click();

private:
    TForm1 &m_form;
};
