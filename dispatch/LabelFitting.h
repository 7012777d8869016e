#pragma once

#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>

class QPainter;

namespace dravo {

// A line a label is to say, and the share of the label's height it gets.
struct LabelText
{
    QString text;
    double share = 1;
    bool bold = false;
    bool mayBreak = false; // onto two lines at a space, where that lets it be larger
};

// A line laid out in its label: painted centred in its rectangle with its font.
struct LabelLine
{
    QString text;
    QFont font;
    QRectF rect;
};

// The lines one under another in the cell (units are points), each in a band of the cell's
// height after its share, its font as large as the band allows and made smaller where the
// text is too wide; a text that may break goes on two lines in its band where its font is
// larger so. Where even the smallest font is too wide the text ends in "…". Every line stays
// inside the cell, clear of its edges.
QList<LabelLine> fitLabelLines(const QList<LabelText> &texts, const QRectF &cell);

void paintLabelLines(QPainter &painter, const QList<LabelLine> &lines);

} // namespace dravo
