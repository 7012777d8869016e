#pragma once

#include "journal/JournalSettings.h"
#include "storage/Clock.h"

#include <QWidget>

// The history of the runs: the journal's records in a date range, with their totals.
class JournalWindow : public QWidget
{
public:
    JournalWindow(QWidget *parent, QString journalFile, JournalSettings settings, Clock clock);

private:
    QString m_journalFile;
    JournalSettings m_settings;
    Clock m_clock;
};
