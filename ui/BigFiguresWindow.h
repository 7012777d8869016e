#pragma once

#include <QString>
#include <QWidget>

class QCheckBox;

// What the press floor reads from afar.
struct BigFigures
{
    QString count;
    QString remaining;
    bool nearTheEnd = false; // ten or fewer copies to go: red, as the main window shows it
    QString destination;     // the destination being filled; empty when none
    qint64 destinationNeeds = 0;

    bool operator==(const BigFigures &) const = default;
};

// "Вид → Крупные цифры": the count, the copies still to go and the destination being filled,
// in digits that fill the window, to be read from the press. Resizable; it may stay on top.
class BigFiguresWindow : public QWidget
{
    Q_OBJECT
public:
    explicit BigFiguresWindow(QWidget *parent);

    void showFigures(const BigFigures &figures);
    const BigFigures &figures() const { return m_figures; }

    // The pixel height of the digits in each band: count, remaining, destination.
    int digitHeight(int band) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Band
    {
        QString caption;
        QString figure;
        QColor background;
        QColor ink;
    };
    QList<Band> bands() const;
    QList<QRect> bandAreas() const;

    BigFigures m_figures;
    QCheckBox *m_onTop;
};
