#include "journal/JournalCsv.h"

namespace {

QString csvField(const QString &text)
{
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
