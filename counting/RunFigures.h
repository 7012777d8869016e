#pragma once

#include <QChar>

class TForm1;

// The run's bundles, remainder and remaining copies, kept up to date from the run field,
// the bundle size and the count; the remaining field warns in colour near the end.
class RunFigures
{
public:
    explicit RunFigures(TForm1 &form) : m_form(form) {}

    void Edit1KeyPress(QChar &key);
    void Edit1Change();
    void Edit1KeyUp();
    void ComboBox1Change();
    void Edit10Change();

    // Bundles, remainder, remaining: each step reads its texts afresh.
    void update();
    // Copies still to go: the run less the count (the counter's reads recompute it too).
    void updateRemaining();

private:
    TForm1 &m_form;
};
