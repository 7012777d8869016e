/*
 * Hands a page-painting callback either a PDF file or a printer, and turns the failures it checks
 * for into an Exception worded for the operator. A callback that returns false ends the output,
 * and in the PDF case that happens before the file is committed.
 */
#include "reports/DocumentOutput.h"

#include "textconv/Exception.h"
#include "textconv/Wording.h"

#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

namespace dravo {

void writeDocumentPdf(const QString &path, const QPageLayout &layout, const QString &title, const QString &notWritten,
                      const PagePainter &paint)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Exception(wording("DocumentOutput", "%1: файл %2 не открывается (%3)").arg(notWritten, path, file.errorString()));
    {
        // The writer lives only inside this block, so it is gone before commit() closes the file
        // and renames it into place.
        QPdfWriter writer(&file);
        writer.setPageLayout(layout);
        // Set before painting, since a painter takes its scale from it: one inch of paper is 300
        // device units.
        writer.setResolution(300);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("dravo"));
        if (!paint(writer)) {
            file.cancelWriting();
            throw Exception(wording("DocumentOutput", "%1: файл PDF %2 не составить").arg(notWritten, path));
        }
    }
    if (!file.commit())
        throw Exception(wording("DocumentOutput", "%1 в %2 (%3)").arg(notWritten, path, file.errorString()));
}

void requirePrinter(const QString &notPrinted)
{
    if (QPrinterInfo::availablePrinters().isEmpty())
        throw Exception(wording("DocumentOutput", "%1: в системе не установлен ни один принтер. Сохраните файл PDF и напечатайте его "
                                       "там, где принтер есть").arg(notPrinted));
}

void printDocument(QPrinter &printer, const QString &notPrinted, const PagePainter &paint)
{
    if (!paint(printer))
        throw Exception(wording("DocumentOutput", "%1: принтер %2 не принимает страницы").arg(notPrinted, printer.printerName()));
}

} // namespace dravo
