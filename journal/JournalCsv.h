#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace dravo {

// A table as CSV that spreadsheet programs set up for Russian open as it is: UTF-8 with a
// byte-order mark (else they read it as Windows-1251), ';' between fields (the comma is
// the decimal separator there), CR LF line ends. A field holding ';', '"' or a line end
// is quoted, its quotes doubled. A text that a spreadsheet would take for a formula gets a
// leading apostrophe; numbers never do. The first row is the header; numbers are written by the
// caller, with their decimal comma.
QByteArray spreadsheetCsv(const QList<QStringList> &rows);

} // namespace dravo
