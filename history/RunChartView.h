#pragma once

#include "reports/RunChart.h"

#include <QWidget>

namespace dravo {

// The chart of the run chosen in the history.
class RunChartView : public QWidget
{
public:
    explicit RunChartView(QWidget *parent);

    void setContent(RunChartContent content);
    const RunChartContent &content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    RunChartContent m_content;
};

} // namespace dravo
