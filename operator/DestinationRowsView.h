#pragma once

#include "run/RunModel.h"

#include <QObject>

#include <array>

class QPushButton;
class QWidget;

namespace dravo {

class Selector;
class TextField;

// The destinations panel's fields.
struct DestinationRowFields
{
    std::array<Selector *, destinationRowCount> selectors;
    std::array<TextField *, destinationRowCount> quantities;
    TextField &total;
    TextField &difference;
    QWidget &panel;
    QPushButton &listButton;
    QPushButton &resetButton;
};

// The ten destination rows as the model's view: a done row's quantity field turns green,
// the total and difference are written as the model reckons them. The names chosen and the
// quantities typed (digits only, typed or pasted) are read into the model where they are
// given, by the operator or the program (a reload of the names leaves every row without one). A row opens once the row above has a destination chosen.
class DestinationRowsView : public QObject
{
    Q_OBJECT
public:
    DestinationRowsView(const DestinationRowFields &fields, RunModel &model);

    // The enable chain: a choice in `row` (0-based, 0 to 8) opens the next row, none closes it.
    void followChoice(int row);
    // Every row back to no choice, "0" and pending; only the first row open.
    void resetRows();

    // Counting: quantities read-only, the whole panel out of reach.
    void lockForCounting();
    // Ready: the panel and its buttons usable, quantities writable and every row pending.
    void unlockForReady();

private:
    void takeQuantity(int row);
    void showRows();

    DestinationRowFields m_fields;
    RunModel &m_model;
};

} // namespace dravo
