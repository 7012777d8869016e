#pragma once

#include "journal/RunRecord.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class QLabel;
class QTableWidget;

namespace dravo {

// The stops of the job or session chosen in the history, each with its reason: chosen
// from the works's list where the history may give one (this press's own records).
class StopsPanel : public QWidget
{
    Q_OBJECT
public:
    struct Line
    {
        QString runId;
        PressStop stop;
        bool reasonMayBeGiven = false;
    };

    StopsPanel(QWidget *parent, QStringList reasons);

    void showStops(const QList<Line> &lines);

signals:
    void reasonGiven(const QString &runId, const QDateTime &stopStarted, const QString &reason);

private:
    QWidget *reasonCell(const Line &line);

    QStringList m_reasons;
    QLabel *m_caption;
    QTableWidget *m_table;
};

} // namespace dravo
