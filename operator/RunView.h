#pragma once

#include <QObject>

namespace dravo {

class RunModel;
class Selector;
class TextField;

// The fields of the run's figures and of the counter's.
// Metres as the window shows them: "0" once the zero button has cleared them.
QString metresShown(const RunModel &model, qint64 hundredths);

struct RunViewFields
{
    TextField &run;
    Selector &bundleSize;
    Selector &format;
    TextField &count;
    TextField &linearMetres;
    TextField &squareMetres;
    TextField &bundles;
    TextField &remainder;
    TextField &remaining;
    TextField &countedBundles;
};

// The run's fields as the model's view: each figure written as the model changes it, the
// remaining field warning in colour near the end. The run, bundle size and format are read
// into the model where they are given, by the operator or the program; the run field takes digits
// only (typed or pasted) and is never left empty.
class RunView : public QObject
{
    Q_OBJECT
public:
    RunView(const RunViewFields &fields, RunModel &model);

private:
    void takeRun();
    void takeBundleSize();
    void takeFormat();
    void showCount();
    void showMetres();
    void showRunFigures();

    RunViewFields m_fields;
    RunModel &m_model;
};

} // namespace dravo
