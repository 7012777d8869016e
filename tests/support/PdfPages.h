#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QStandardPaths>
#include <QString>

// What a PDF file holds, read from its bytes: its pages, their sizes, its text.

inline qsizetype pdfPageCount(const QByteArray &bytes)
{
    return bytes.count("/Type /Page") - bytes.count("/Type /Pages");
}

// Each page's size in points, from its media box.
inline QList<QSizeF> pdfPageSizes(const QByteArray &bytes)
{
    static const QRegularExpression box(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
    QList<QSizeF> sizes;
    for (auto match = box.globalMatch(QString::fromLatin1(bytes)); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        sizes << QSizeF(found.captured(1).toDouble(), found.captured(2).toDouble());
    }
    return sizes;
}

inline bool canReadPdfText()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

inline QString pdfTextOf(const QString &path)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(20000) || pdftotext.exitCode() != 0)
        return QStringLiteral("<pdftotext failed: %1>").arg(QString::fromUtf8(pdftotext.readAllStandardError()));
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

constexpr double pointsPerMillimetre = 72 / 25.4;

// A word of a PDF's text where pdftotext finds it, in points from the page's top left.
struct PdfWord
{
    QString text;
    int page = 0; // from 1
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
};

// Every word of the file with its box, and the pages' widths; none where pdftotext fails.
inline QList<PdfWord> pdfWordsOf(const QString &path, QList<double> *pageWidths = nullptr)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(20000) || pdftotext.exitCode() != 0)
        return {};
    const QString html = QString::fromUtf8(pdftotext.readAllStandardOutput());
    static const QRegularExpression tag(QStringLiteral(
        "<page width=\"([0-9.]+)\"|<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<PdfWord> words;
    int page = 0;
    for (auto match = tag.globalMatch(html); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        if (!found.captured(1).isEmpty()) {
            ++page;
            if (pageWidths)
                *pageWidths << found.captured(1).toDouble();
            continue;
        }
        QString text = found.captured(6);
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&")).replace(QStringLiteral("&lt;"), QStringLiteral("<"));
        text.replace(QStringLiteral("&gt;"), QStringLiteral(">")).replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        words << PdfWord{text, page, found.captured(2).toDouble(), found.captured(3).toDouble(),
                         found.captured(4).toDouble(), found.captured(5).toDouble()};
    }
    return words;
}
