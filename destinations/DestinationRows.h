#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <optional>

class QPushButton;
class QWidget;
class Selector;
class TextField;

constexpr int destinationRowCount = 10;

// The destinations panel's fields, and the count they follow.
struct DestinationRowFields
{
    std::array<Selector *, destinationRowCount> selectors;
    std::array<TextField *, destinationRowCount> quantities;
    TextField &total;
    TextField &difference;
    QWidget &panel;
    QPushButton &listButton;
    QPushButton &resetButton;
    TextField &count;
};

// The ten destination rows: as the count grows, each row whose cumulative quantity is
// reached turns done (its quantity field's colour holds the state), the total adds its
// quantity and the difference shows what lies beyond. A row opens once the row above
// has a destination chosen. Quantities take digits only, typed or pasted.
class DestinationRows : public QObject
{
    Q_OBJECT
public:
    // The destination the count is filling now, and the copies it still needs.
    struct Need
    {
        QString name;
        qint64 copies = 0;
    };

    explicit DestinationRows(const DestinationRowFields &fields);

    // The completion check, on every change of the count.
    void checkDestinations();
    // The enable chain: a choice in `row` (0-based, 0 to 8) opens the next row, none closes it.
    void followChoice(int row);
    // Every row back to no choice, "0" and pending; only the first row open.
    void resetRows();

    // A row whose cumulative quantity the count has reached (0-based).
    bool isDone(int row) const;
    // A continued job's row as it was left: done, its quantity already in the total.
    void markDone(int row);
    // The first pending row with a destination chosen; none when every chosen row is done
    // or a figure it needs is no number.
    std::optional<Need> currentNeed() const;

    // Counting: quantities read-only, the whole panel out of reach.
    void lockForCounting();
    // Ready: the panel and its buttons usable, quantities writable and every row pending.
    void unlockForReady();

signals:
    // A row turned done (0-based).
    void rowDone(int row);

private:
    DestinationRowFields m_fields;
};
