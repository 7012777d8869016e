#pragma once

#include <QObject>

struct CounterReading;
class RunFigures;
class Selector;
class TextField;

// The fields the counter's readings are shown in, and those they are computed with.
struct CounterFields
{
    TextField &count;
    TextField &linearMetres;
    TextField &squareMetres;
    TextField &countedBundles;
    Selector &format;
    Selector &bundleSize;
};

// Writes what the counter reports into the window: the metres from a length count, the
// count from the copies, then the remaining copies and the counted bundles.
class CounterFigures
{
public:
    CounterFigures(const CounterFields &fields, RunFigures &runFigures);

    // The length first, then the copies; a refused number is thrown after what came
    // before it has been written.
    void apply(const CounterReading &reading);
    // Remaining and counted bundles from the current texts.
    void recompute();

private:
    void showLength(qint32 lengthCount);

    CounterFields m_fields;
    RunFigures &m_runFigures;
};
