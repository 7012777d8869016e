/*
 * Reads facts about a PDF for the tests by searching its raw bytes for page objects and media
 * boxes, and gets its text from the external pdftotext program.
 */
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
    // The first pattern also matches each "/Type /Pages" tree node, so those are taken off: one
    // node and two pages give 3 - 1 = 2.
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
    // A failure comes back as text, so a caller's search for expected words fails and can show the
    // cause.
    if (!pdftotext.waitForFinished(20000) || pdftotext.exitCode() != 0)
        return QStringLiteral("<pdftotext failed: %1>").arg(QString::fromUtf8(pdftotext.readAllStandardError()));
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// An inch is 72 points or 25.4 mm, so 210 mm is about 595 points.
constexpr double pointsPerMillimetre = 72 / 25.4;
