/*
 * Sets up the run history as a window of its own: Qt::Window keeps it top-level despite its
 * parent.
 */
#include "ui/JournalWindow.h"

JournalWindow::JournalWindow(QWidget *parent, QString journalFile, JournalSettings settings, Clock clock)
    : QWidget(parent, Qt::Window), m_journalFile(std::move(journalFile)), m_settings(std::move(settings)),
      m_clock(std::move(clock))
{
    setObjectName(QStringLiteral("JournalWindow"));
    setWindowTitle(QStringLiteral("Журнал тиражей"));
}
