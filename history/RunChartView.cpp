/*
 * Keeps the content of a chart and draws it anew at each paint; a new content schedules a repaint.
 */
#include "history/RunChartView.h"

#include <QPainter>

namespace dravo {

RunChartView::RunChartView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("runChart"));
    setMinimumSize(360, 220);
}

void RunChartView::setContent(RunChartContent content)
{
    m_content = std::move(content);
    update();
}

void RunChartView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // With characters 8 pixels wide, the margins are 8 at the sides and 4 above and below.
    const double margin = fontMetrics().averageCharWidth();
    paintRunChart(painter, QRectF(rect()).adjusted(margin, margin / 2, -margin, -margin / 2), m_content);
}

} // namespace dravo
