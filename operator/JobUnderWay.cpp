/*
 * Keeps the job the same in three places: the member, the settings and the label in the window.
 * Each change goes through set, whether it comes from the settings at start, from a caller or from
 * an accepted dialog. The question about the old job is shown without blocking, and m_question is
 * non-null while it is open.
 */
#include "operator/JobUnderWay.h"

#include "operator/JobDialog.h"
#include "textconv/Wording.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace dravo {

QString jobDescription(const JobIdentity &job)
{
    const QString name = job.name.isEmpty() ? wording("JobUnderWay", "без названия") : wording("JobUnderWay", "«%1»").arg(job.name);
    return job.orderNumber.isEmpty() ? name : wording("JobUnderWay", "%1, заказ %2").arg(name, job.orderNumber);
}

JobUnderWay::JobUnderWay(QWidget &window, QLabel &shown, ProgramSettings &settings)
    : QObject(&window), m_window(window), m_shown(shown), m_settings(settings)
{
    set(m_settings.job());
}

void JobUnderWay::set(const JobIdentity &job)
{
    m_job = job;
    m_settings.setJob(job);
    // Cut to the width the label has at this moment, so the label needs its font and geometry
    // before set runs; a later resize does not cut it anew.
    const QString text = wording("JobUnderWay", "Задание: %1").arg(jobDescription(job));
    // A long name ends in "…" within the label; the tooltip holds it whole.
    m_shown.setText(m_shown.fontMetrics().elidedText(text, Qt::ElideRight, m_shown.width()));
    m_shown.setToolTip(text);
}

void JobUnderWay::editInDialog()
{
    editInDialog(m_job);
}

void JobUnderWay::editInDialog(const JobIdentity &shownFirst)
{
    JobDialog dialog(&m_window, shownFirst);
    // Cancel leaves the job, the label and the settings as they were.
    if (dialog.exec() == QDialog::Accepted)
        set(dialog.job());
}

void JobUnderWay::askWhetherItStillHolds()
{
    // While one question is open a further call does nothing, so two boxes never stack up.
    if (m_job == JobIdentity{} || m_question)
        return;
    m_question = new QMessageBox(QMessageBox::Question, wording("JobUnderWay", "Задание"),
                                 wording("JobUnderWay", "Задание %1 — то же?").arg(jobDescription(m_job)),
                                 QMessageBox::Yes | QMessageBox::No, &m_window);
    m_question->setObjectName(QStringLiteral("SameJobQuestion"));
    m_question->button(QMessageBox::Yes)->setText(wording("JobUnderWay", "Да"));
    m_question->button(QMessageBox::No)->setText(wording("JobUnderWay", "Нет"));
    m_question->setDefaultButton(QMessageBox::Yes);
    // Escape or closing the box counts as Yes; it takes a pressed No to open the empty dialog.
    m_question->setEscapeButton(QMessageBox::Yes);
    m_question->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_question, &QMessageBox::finished, this, [this](int answer) {
        // The box deletes itself on closing, so the pointer is cleared here: left set, it would
        // block each later question. After a No the old job still holds until the dialog is
        // accepted.
        m_question = nullptr;
        if (answer == QMessageBox::No)
            editInDialog({});
    });
    // Not exec(): the counter's messages go on being counted while the question waits.
    m_question->open();
}

} // namespace dravo
