#pragma once

#include <QString>

namespace dravo {

// A one-line text (a job's name, an order number, a table cell) with each line break in it
// (CR LF, LF, CR, vertical tab, form feed, Unicode line and paragraph separators) made a
// space: pasted from a document, it would otherwise break a row of a table or a label.
QString withoutLineBreaks(QString text);

} // namespace dravo
