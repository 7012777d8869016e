#pragma once

#include <QDialog>

class QTextBrowser;

namespace dravo {

// "Помощь → Справка": a short guide for the operator, with what the technician needs to
// know of the line, inside the program (a press computer may have no browser or network).
class OperatorGuide : public QDialog
{
    Q_OBJECT
public:
    explicit OperatorGuide(QWidget *parent);

    // The guide as plain text.
    QString text() const;

private:
    QTextBrowser *m_page;
};

} // namespace dravo
