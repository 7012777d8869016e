#include "journal/JournalCsv.h"

#include <QRegularExpression>

namespace dravo {

namespace {

// A spreadsheet takes a cell that begins with one of these as a formula (or, for tab and
// CR, strips them and may then read one): a job name "=HYPERLINK(…)" would run when the
// manager opens the file. Such a text is set off with a leading apostrophe, which the
// spreadsheet shows as text; a number such as a negative difference is written as it is.
QString asInertText(const QString &text)
{
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    static const QRegularExpression number(QRegularExpression::anchoredPattern(QStringLiteral("-?[0-9]+(,[0-9]+)?")));
    if (text.isEmpty() || !formulaStarts.contains(text.front()) || number.match(text).hasMatch())
        return text;
    return u'\'' + text;
}

QString csvField(const QString &cell)
{
    const QString text = asInertText(cell);
    static const QString needsQuotes = QStringLiteral(";\"\r\n");
    for (const QChar c : text) {
        if (needsQuotes.contains(c)) {
            QString quoted = text;
            quoted.replace(u'"', QStringLiteral("\"\""));
            return u'"' + quoted + u'"';
        }
    }
    return text;
}

} // namespace

QByteArray spreadsheetCsv(const QList<QStringList> &rows)
{
    QString text;
    for (const QStringList &row : rows) {
        QStringList fields;
        fields.reserve(row.size());
        for (const QString &field : row)
            fields << csvField(field);
        text += fields.join(u';');
        text += QStringLiteral("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace dravo
