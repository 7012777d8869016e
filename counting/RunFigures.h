#pragma once

#include <QObject>

class Selector;
class TextField;

// The fields the run's figures are kept in.
struct RunFields
{
    TextField &run;
    Selector &bundleSize;
    TextField &count;
    TextField &bundles;
    TextField &remainder;
    TextField &remaining;
};

// The run's bundles, remainder and remaining copies, kept up to date from the run field,
// the bundle size and the count; the remaining field warns in colour near the end, and
// the run field takes digits only (typed or pasted) and is never left empty.
class RunFigures : public QObject
{
    Q_OBJECT
public:
    explicit RunFigures(const RunFields &fields);

    // Bundles, remainder, remaining: each step reads its texts afresh.
    void update();
    // Copies still to go: the run less the count (the counter's reads recompute it too).
    void updateRemaining();

signals:
    // The remaining copies came down to ten or fewer.
    void nearTheEnd();

private:
    void keepRunNonEmpty();
    void warnNearTheEnd();

    RunFields m_fields;
};
