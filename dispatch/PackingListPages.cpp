/*
 * Lays out a packing list as a document: title, heading lines, table and, when there is one, a
 * note. The PDF and printer outputs both hand paintPackingList to the shared document functions,
 * so file and paper carry the same content.
 */
#include "dispatch/PackingListPages.h"

#include "reports/DocumentOutput.h"
#include "reports/ReportPainter.h"
#include "textconv/Wording.h"

#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

namespace dravo {

namespace {

QString packingListTitle()
{
    return wording("PackingListPages", "Упаковочный лист");
}

ReportTable packingTableOf(const PackingList &list)
{
    ReportTable table;
    table.rows = packingListRows(list);
    // One flag for each column, in the order of packingListRows: the first stays left-aligned and
    // the four after it go right. A change of columns there has to be matched here.
    table.rightAligned = {false, true, true, true, true};
    table.boldRows = QList<bool>(table.rows.size(), false);
    // The totals are the last row.
    table.boldRows.last() = true;
    table.flexibleColumn = 0;
    return table;
}

} // namespace

QPageLayout packingListPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
}

bool paintPackingList(QPagedPaintDevice &device, const PackingList &list)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    ReportPainter page(painter, device);
    page.title(packingListTitle());
    for (const QString &line : packingListHeading(list))
        page.textLine(line);
    page.space();
    page.table(packingTableOf(list));
    const QString note = packingListNote(list);
    if (!note.isEmpty()) {
        page.space();
        page.textLine(note);
    }
    // The result of end() is passed on, so a painter that cannot finish is reported as false too.
    return painter.end();
}

void writePackingListPdf(const QString &path, const PackingList &list)
{
    writeDocumentPdf(path, packingListPageLayout(), packingListTitle(), wording("PackingListPages", "Упаковочный лист не записан"),
                     [&list](QPagedPaintDevice &device) { return paintPackingList(device, list); });
}

void printPackingList(QPrinter &printer, const PackingList &list)
{
    printDocument(printer, wording("PackingListPages", "Упаковочный лист не напечатан"),
                  [&list](QPagedPaintDevice &device) { return paintPackingList(device, list); });
}

} // namespace dravo
