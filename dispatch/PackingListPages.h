#pragma once

#include "accounting/PackingList.h"

#include <QPageLayout>

class QPagedPaintDevice;
class QPrinter;

namespace dravo {

// A4 upright, margins that every printer keeps.
QPageLayout packingListPageLayout();

// Paints the list on the device's pages: "Упаковочный лист", its heading, the table with
// its totals; false when the device takes no painting.
bool paintPackingList(QPagedPaintDevice &device, const PackingList &list);

// Writes the list as a PDF file; a file already there stays as it was until the new one is
// whole. Throws Exception with a message for the operator.
void writePackingListPdf(const QString &path, const PackingList &list);

// Prints the list on the printer as it is set up (its dialog done). Throws Exception.
void printPackingList(QPrinter &printer, const PackingList &list);

} // namespace dravo
