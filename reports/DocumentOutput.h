#pragma once

#include <QPageLayout>
#include <QString>

#include <functional>

class QPagedPaintDevice;
class QPrinter;

namespace dravo {

// Paints a document on the device's pages; false when the device takes no painting.
using PagePainter = std::function<bool(QPagedPaintDevice &device)>;

// Writes a document as a PDF file on pages of the layout given; a file already there stays
// as it was until the new one is whole. Throws Exception with a message for the operator
// that begins with notWritten ("Отчет не записан").
void writeDocumentPdf(const QString &path, const QPageLayout &layout, const QString &title, const QString &notWritten,
                      const PagePainter &paint);

// Before the print dialog: with no printer installed it would open on nothing, or not at
// all, and print nothing without a word. Throws Exception with a message that begins with
// notPrinted then.
void requirePrinter(const QString &notPrinted);

// Prints a document on the printer as it is set up; throws Exception with a message that
// begins with notPrinted ("Отчет не напечатан").
void printDocument(QPrinter &printer, const QString &notPrinted, const PagePainter &paint);

} // namespace dravo
