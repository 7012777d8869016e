#include "reports/SaveFileChoice.h"

#include <QDir>
#include <QFileDialog>
#include <QRegularExpression>
#include <QStandardPaths>

namespace dravo {

QString chooseSaveFile(QWidget *parent, const QString &caption, const QString &fileName, const QString &filter)
{
    // Made when missing: a dialog given a folder that is not there opens in whatever folder
    // the program was started from.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(folder);
    return QFileDialog::getSaveFileName(parent, caption, QDir(folder).filePath(fileName), filter);
}

QString fileNameSafe(const QString &text)
{
    static const QRegularExpression forbidden(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    return QString(text).replace(forbidden, QStringLiteral("_")).trimmed();
}

} // namespace dravo
