#pragma once

#include <QString>
#include <QWidget>

class QCheckBox;

namespace dravo {

class ProgramSettings;

// What the press floor reads from afar.
struct BigFigures
{
    QString count;
    QString remaining;
    bool nearTheEnd = false; // ten or fewer copies to go: red, as the main window shows it
    QString destination;     // the destination being filled; empty when none
    qint64 destinationNeeds = 0;
    QString goodFrom;        // the make-ready mark of this session, "14:32:05 (счетчик 60)"; empty when none

    bool operator==(const BigFigures &) const = default;
};

// "Вид → Крупные цифры": the count, the copies still to go and the destination being filled,
// in digits that fill the window, to be read from the press. Resizable; it may stay on top.
// Its place, size and staying on top are kept in the program's settings from one opening,
// and one start, to the next; the first time it takes what the screen allows of 960 × 540.
class BigFiguresWindow : public QWidget
{
    Q_OBJECT
public:
    BigFiguresWindow(QWidget *parent, ProgramSettings &settings);

    // Writes its place, size and staying on top into the settings.
    void keepPlace();

    void showFigures(const BigFigures &figures);
    const BigFigures &figures() const { return m_figures; }

    // The pixel height of the digits in each band: count, remaining, destination.
    int digitHeight(int band) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;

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

    void stayOnTop(bool onTop);

    ProgramSettings &m_settings;
    BigFigures m_figures;
    QCheckBox *m_onTop;
};

} // namespace dravo
