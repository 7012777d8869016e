#pragma once

#include "storage/ProgramSettings.h"

#include <QObject>

class QLabel;
class QMessageBox;
class QWidget;

namespace dravo {

// The job the counting goes to, as the operator named it: shown in the main window, kept in
// the program's settings across starts, and asked about when a new job starts, so a name
// left from the last job is never carried into the next one unseen.
class JobUnderWay : public QObject
{
public:
    JobUnderWay(QWidget &window, QLabel &shown, ProgramSettings &settings);

    const JobIdentity &job() const { return m_job; }
    void set(const JobIdentity &job);

    // "Файл → Задание…", filled in with the job as it is.
    void editInDialog();

    // Counting began on a job that goes on from none counted before: "Задание «…», заказ …
    // — то же?" Да keeps it, Нет opens "Задание…" empty. Counting goes on meanwhile. Nothing
    // is asked while the job has neither a name nor an order number.
    void askWhetherItStillHolds();

private:
    void editInDialog(const JobIdentity &shownFirst);

    QWidget &m_window;
    QLabel &m_shown;
    ProgramSettings &m_settings;
    JobIdentity m_job;
    QMessageBox *m_question = nullptr;
};

// "«Вечерняя газета», заказ А-17", "без названия, заказ 17", "«Вечерняя газета»".
QString jobDescription(const JobIdentity &job);

} // namespace dravo
