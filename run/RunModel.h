#pragma once

#include "run/GivenFigure.h"

#include <QObject>
#include <QString>

#include <array>
#include <optional>

namespace dravo {

constexpr int destinationRowCount = 10;

// Whole bundles of a number of copies, as the window writes them: a quotient cut at its
// comma, so a small negative one reads "-0".
struct WholeBundles
{
    qint32 copies = 0;
    qint32 bundleSize = 1;

    qint32 whole() const;
    QString text() const;
};

// The run as numbers: the operator's run, bundle size and format, the counter's count and
// length count, and every figure reckoned from them; the destination rows the count fills.
// Figures follow the steps that change them as the window's fields did: the run's figures at
// update(), the remaining copies and counted bundles at recompute(), the rows at
// checkDestinations(). A figure the operator gave wrong throws when it is reckoned with.
class RunModel : public QObject
{
    Q_OBJECT
public:
    // One destination row: its name (empty: none chosen), its quantity, whether the count
    // has reached it.
    struct Row
    {
        QString name;
        GivenFigure quantity = GivenFigure::of(0);
        bool done = false;
    };
    // The destination the count is filling now, and the copies it still needs.
    struct Need
    {
        QString name;
        qint64 copies = 0;
    };

    // What the operator gives: taken as it is, the figures follow at the next step.
    void setRun(const GivenFigure &run);
    void setBundleSize(const GivenFigure &bundleSize);
    void setFormat(const GivenFigure &format);

    // What the counter says: the count, and the metres of a length count.
    void setCount(qint32 count);
    void setLengthCount(qint32 lengthCount);
    // Metres as a record kept them, or none.
    void setMetres(qint64 linearHundredths, qint64 squareHundredths);
    // The zero button: the count and both metres to a bare 0, the figures reckoned from
    // them left until the next step.
    void zeroCounter();

    // Bundles, remainder, then the remaining copies.
    void update();
    // Copies still to go: the run less the count.
    void updateRemaining();
    // The remaining copies, then the bundles counted.
    void recompute();

    const GivenFigure &run() const { return m_run; }
    const GivenFigure &bundleSize() const { return m_bundleSize; }
    const GivenFigure &format() const { return m_format; }
    qint32 count() const { return m_count; }
    qint64 linearHundredths() const { return m_linearHundredths; }
    qint64 squareHundredths() const { return m_squareHundredths; }
    // The metres were zeroed by the zero button and no reading has come since.
    bool metresZeroed() const { return m_metresZeroed; }
    const WholeBundles &bundles() const { return m_bundles; }
    qint64 remainder() const { return m_remainder; }
    const WholeBundles &countedBundles() const { return m_countedBundles; }
    // Never below 0.
    qint64 remaining() const { return m_remaining; }
    // Ten copies or fewer to go, since the remaining copies last changed to that.
    bool isNearTheEnd() const { return m_nearTheEnd; }

    // The rows (0-based).
    const Row &row(int row) const { return m_rows[row]; }
    void chooseDestination(int row, const QString &name);
    void setQuantity(int row, const GivenFigure &quantity);
    // A continued job's row as it was left: done, its quantity already in the total.
    void markDone(int row);
    // The total and difference as a record kept them.
    void setTotals(qint64 total, qint64 difference);
    qint64 total() const { return m_total; }
    qint64 difference() const { return m_difference; }
    // Every row with no name, 0 copies and pending; total and difference 0.
    void resetRows();
    // Every row pending again.
    void reopenRows();
    // Each pending row with a name whose cumulative quantity the count has reached turns
    // done and adds its quantity to the total; the difference follows once the first row
    // has copies to fill.
    void checkDestinations();
    // The first pending row with a name; none when every named row is done or a
    // quantity up to it is no number.
    std::optional<Need> currentNeed() const;

signals:
    void countChanged();
    void metresChanged();
    // Bundles, remainder, remaining, counted bundles or the near-the-end state.
    void runFiguresChanged();
    void rowsChanged();
    // A row turned done (0-based).
    void rowDone(int row);
    // The remaining copies came down to ten or fewer.
    void nearTheEnd();

private:
    void setRemaining(qint64 remaining);
    qint64 cumulativeQuantity(int row) const;

    GivenFigure m_run = GivenFigure::of(0);
    GivenFigure m_bundleSize = GivenFigure::of(100);
    GivenFigure m_format = GivenFigure::of(84);
    qint32 m_count = 0;
    qint64 m_linearHundredths = 0;
    qint64 m_squareHundredths = 0;
    bool m_metresZeroed = false;
    WholeBundles m_bundles;
    qint64 m_remainder = 0;
    WholeBundles m_countedBundles;
    qint64 m_remaining = 0;
    bool m_nearTheEnd = false;
    std::array<Row, destinationRowCount> m_rows;
    qint64 m_total = 0;
    qint64 m_difference = 0;
};

} // namespace dravo
