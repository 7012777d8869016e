#pragma once

#include "reports/ReportPainter.h"
#include "reports/RunChart.h"

#include <QList>
#include <QPageLayout>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;
class QPrinter;

namespace dravo {

// The shift report of the range shown in the history: what it covers, the jobs and their
// sessions as the window's table has them, the range's totals and each shift's, the chart
// of the chosen line and the stops by reason.
struct ShiftReport
{
    QString title;
    QStringList heading; // the lines under the title
    ReportTable runs;
    QString rangeTotals;
    QString accountingTotals; // good copies, waste, run and stop time of the range
    ReportTable shifts;
    ReportTable stopReasons; // left out when the range has no stops
    RunChartContent chart; // left out when no run is chosen (no title)
};

// A4 across, margins that every printer keeps.
QPageLayout shiftReportPageLayout();

// Paints the report on the device's pages; false when the device takes no painting.
bool paintShiftReport(QPagedPaintDevice &device, const ShiftReport &report);

// Writes the report as a PDF file; a file already there stays as it was until the new one
// is whole. Throws Exception with a message for the operator.
void writeShiftReportPdf(const QString &path, const ShiftReport &report);

// Prints the report on the printer as it is set up (its dialog done). Throws Exception.
void printShiftReport(QPrinter &printer, const ShiftReport &report);

} // namespace dravo
