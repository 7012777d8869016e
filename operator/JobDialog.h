#pragma once

#include "storage/ProgramSettings.h"

#include <QDialog>

class QLineEdit;

namespace dravo {

// "Файл → Задание…": the job's name and order number, both optional, kept with every
// session of the job in the journal and shown in its history, CSV and report.
class JobDialog : public QDialog
{
    Q_OBJECT
public:
    JobDialog(QWidget *parent, const JobIdentity &job);

    JobIdentity job() const;

private:
    QLineEdit *m_name;
    QLineEdit *m_orderNumber;
};

} // namespace dravo
