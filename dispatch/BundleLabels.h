#pragma once

#include "accounting/PackingList.h"
#include "dispatch/LabelFitting.h"

#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QSizeF>

#include <array>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace dravo {

// What the label on one bundle says.
struct BundleLabel
{
    QString jobName;
    QString date; // dd.MM.yyyy
    QString destination;
    qint64 number = 0; // "Пачка number из bundles"
    qint64 bundles = 0;
    qint64 copies = 0;
    QString orderNumber;
    QString press;

    bool operator==(const BundleLabel &) const = default;
};

// More labels than this come from a slip in a quantity, not from a job: thousands of pages
// the operator never meant to print.
constexpr qint64 mostBundleLabels = 50000;

// A label for every bundle of each destination in the list's order, the last bundle of a
// destination holding its remainder. Throws Exception when there would be more than
// mostBundleLabels.
QList<BundleLabel> bundleLabelsOf(const PackingList &list);

// Labels on A4 sheets of 2 × 4 or 3 × 8 labels, or one on each page of a label printer.
enum class LabelLayout { A4TwoByFour, A4ThreeByEight, OnePerPage };
inline constexpr std::array allLabelLayouts = {LabelLayout::A4TwoByFour, LabelLayout::A4ThreeByEight, LabelLayout::OnePerPage};

QString labelLayoutName(LabelLayout layout); // as the dialog offers it: "A4, 2 × 4", ...
QPageLayout labelPageLayout(LabelLayout layout);
int labelsPerPage(LabelLayout layout);

// The cells of a page of the size given, row after row; the page is divided edge to edge,
// as sheets of labels are cut.
QList<QRectF> labelCells(LabelLayout layout, const QSizeF &page);

// The label's lines laid out in its cell: the job, the date, the order number and the press
// (when either is known), the destination, the bundle's number and its copies.
QList<LabelLine> bundleLabelLines(const BundleLabel &label, const QRectF &cell);

// The labels of one page, painted with a painter whose unit is a point.
void paintLabelPage(QPainter &painter, const QSizeF &page, LabelLayout layout, const QList<BundleLabel> &labels);

// The first page of the labels as a picture at the resolution given, on white.
QImage labelPageImage(const QList<BundleLabel> &labels, LabelLayout layout, int dotsPerInch);

// Paints the labels on the device's pages, its whole page divided into the layout's cells;
// false when the device takes no painting.
bool paintLabels(QPagedPaintDevice &device, const QList<BundleLabel> &labels, LabelLayout layout);

// Writes the labels as a PDF file on pages of the layout; a file already there stays as it
// was until the new one is whole. Throws Exception with a message for the operator.
void writeLabelsPdf(const QString &path, const QList<BundleLabel> &labels, LabelLayout layout);

// Prints the labels on the printer's page as it is set up, paper edge to paper edge: a
// label printer's own label size is used as it is. Throws Exception.
void printLabels(QPrinter &printer, const QList<BundleLabel> &labels, LabelLayout layout);

} // namespace dravo
