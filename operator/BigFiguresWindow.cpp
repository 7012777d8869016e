/*
 * Paints three stacked bands, each with a caption on the left and a figure on the right, in the
 * largest bold letters that fit. showFigures stores new values and asks for a repaint; paintEvent
 * then takes texts and colours from bands() and rectangles from bandAreas(), two lists matched by
 * index. The tick box in the top corner decides whether the window stays above others, and its
 * lower edge is where the bands begin. Place, size and tick are read from the settings in the
 * constructor and written back by keepPlace, which runs when the window is hidden and when the
 * tick changes.
 */
#include "operator/BigFiguresWindow.h"

#include "controls/Colour.h"
#include "controls/Fonts.h"
#include "controls/Pictures.h"

#include "storage/ProgramSettings.h"
#include "textconv/Wording.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHideEvent>
#include <QPainter>
#include <QScreen>

namespace dravo {

namespace {

// Each band's share of the window's height, top to bottom.
constexpr double bandShares[] = {0.4, 0.35, 0.25};
// The caption takes this much of a band's width, the figure the rest.
constexpr double captionShare = 0.3;

// With figureArea this splits a band without overlap: in a band 1000 wide the caption runs from x
// 12 to 300 and the figure from 300 to 988, both 4 pixels clear of top and bottom.
QRect captionArea(const QRect &band)
{
    const int captionWidth = int(band.width() * captionShare);
    return {band.left() + 12, band.top() + 4, captionWidth - 12, band.height() - 8};
}

QRect figureArea(const QRect &band)
{
    const int captionWidth = int(band.width() * captionShare);
    return {band.left() + captionWidth, band.top() + 4, band.width() - captionWidth - 12, band.height() - 8};
}

// The largest bold face whose text fits the area.
QFont fittingFont(const QString &text, const QSize &area)
{
    // A binary search: low is the size to fall back on, high the largest still possible. The
    // middle is rounded up, so with low 8 and high 9 it tries 9 and the loop ends either way;
    // rounded down it would try 8 for ever. A text too long even at 8 still gets 8.
    int low = 8;
    int high = std::max(low, area.height());
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        const QFontMetrics metrics(windowFont(middle, true));
        if (metrics.horizontalAdvance(text) <= area.width() && metrics.height() <= area.height())
            low = middle;
        else
            high = middle - 1;
    }
    return windowFont(low, true);
}

} // namespace

BigFiguresWindow::BigFiguresWindow(QWidget *parent, ProgramSettings &settings)
    : QWidget(parent, Qt::Window), m_settings(settings), m_onTop(new QCheckBox(this))
{
    setObjectName(QStringLiteral("BigFigures"));
    setWindowTitle(wording("BigFiguresWindow", "Крупные цифры"));
    setWindowIcon(programIcon());
    // Qt no longer clears the window before a paint, so paintEvent has to cover every pixel
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_onTop->setObjectName(QStringLiteral("stayOnTop"));
    m_onTop->setText(wording("BigFiguresWindow", "Поверх других окон"));
    m_onTop->setFont(windowFont(12));
    m_onTop->move(6, 4);
    // Sized once text and font are set, because the bands and the make-ready line are measured
    // from this box's edges.
    m_onTop->adjustSize();
    // Ticked before the signal is connected: otherwise restoring the setting would run stayOnTop,
    // which shows the window and writes the settings.
    m_onTop->setChecked(m_settings.bigFiguresOnTop());
    setWindowFlag(Qt::WindowStaysOnTopHint, m_onTop->isChecked());
    connect(m_onTop, &QCheckBox::toggled, this, &BigFiguresWindow::stayOnTop);
    if (const auto kept = m_settings.bigFiguresGeometry()) {
        setGeometry(*kept);
    } else {
        // Nine tenths of the free screen is the limit in each direction: with 1000 × 700 free, the
        // window opens at 900 × 540.
        const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
        resize(screen ? QSize(960, 540).boundedTo(screen->availableGeometry().size() * 9 / 10) : QSize(960, 540));
    }
}

// A window's flags are changed by making it anew, which would put it where the platform
// likes: it stays where the operator had it.
void BigFiguresWindow::stayOnTop(bool onTop)
{
    // Read before the flag changes, as that change hides the window; show() below brings it back.
    const QRect kept = geometry();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    setGeometry(kept);
    show();
    keepPlace();
}

void BigFiguresWindow::keepPlace()
{
    m_settings.setBigFigures(geometry(), m_onTop->isChecked());
}

void BigFiguresWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A spontaneous hide comes from the window system, such as minimising, and saves nothing;
    // closing or hiding the window from within the program does.
    if (!event->spontaneous())
        keepPlace();
}

void BigFiguresWindow::showFigures(const BigFigures &figures)
{
    // Equal values cost no repaint, and a repaint runs the font search six times, twice for each
    // band.
    if (figures == m_figures)
        return;
    m_figures = figures;
    update();
}

QList<BigFiguresWindow::Band> BigFiguresWindow::bands() const
{
    // The order must match bandShares. Near the end the middle band changes from white on blue to
    // yellow on red. Without a destination the last band shows its general caption and a dash;
    // with one that needs 25 more, it shows the name and "еще 25".
    const QColor white(Qt::white);
    const QColor navy = toQColor(Colour::Navy);
    return {
        {wording("BigFiguresWindow", "Счет"), m_figures.count, white, navy},
        {wording("BigFiguresWindow", "Осталось"), m_figures.remaining, m_figures.nearTheEnd ? toQColor(Colour::Red) : white,
         m_figures.nearTheEnd ? toQColor(Colour::Yellow) : toQColor(Colour::Blue)},
        {m_figures.destination.isEmpty() ? wording("BigFiguresWindow", "Направление") : m_figures.destination,
         m_figures.destination.isEmpty() ? QStringLiteral("—") : wording("BigFiguresWindow", "еще %1").arg(m_figures.destinationNeeds),
         toQColor(Colour::InfoBackground), navy},
    };
}

QList<QRect> BigFiguresWindow::bandAreas() const
{
    QList<QRect> areas;
    const int top = m_onTop->geometry().bottom() + 4;
    double y = top;
    for (const double share : bandShares) {
        const double height = share * (this->height() - top);
        // Both edges are cut to whole pixels from the same running y, so neighbouring bands meet
        // without a gap. With top 30 and a window 135 high, the bands start at 30, 72 and 108 and
        // are 42, 36 and 27 high.
        areas << QRect(0, int(y), width(), int(y + height) - int(y));
        y += height;
    }
    return areas;
}

int BigFiguresWindow::digitHeight(int band) const
{
    // Uses the same search and area as paintEvent, so it measures what is painted; band must be 0,
    // 1 or 2.
    return QFontMetrics(fittingFont(bands().at(band).figure, figureArea(bandAreas().at(band)).size())).capHeight();
}

void BigFiguresWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!m_figures.goodFrom.isEmpty()) {
        // Beside the tick box, where the operator who pressed F5 here sees it taken.
        painter.setPen(toQColor(Colour::Navy));
        painter.setFont(windowFont(12, true));
        // Starts 24 pixels right of the tick box and ends 12 short of the window's edge, hence the
        // 36.
        const QRect strip(m_onTop->geometry().right() + 24, 0, width() - m_onTop->geometry().right() - 36,
                          m_onTop->geometry().bottom() + 4);
        painter.drawText(strip, Qt::AlignRight | Qt::AlignVCenter,
                         wording("BigFiguresWindow", "Годные с этого места: %1").arg(m_figures.goodFrom));
    }
    const QList<Band> shown = bands();
    const QList<QRect> areas = bandAreas();
    for (int band = 0; band < shown.size(); ++band) {
        const QRect area = areas[band];
        painter.fillRect(area, shown[band].background);
        const QRect caption = captionArea(area);
        const QRect figure = figureArea(area);
        painter.setPen(shown[band].ink);
        // Half the height is the caption's limit, so a short word does not grow as tall as the
        // band.
        painter.setFont(fittingFont(shown[band].caption, QSize(caption.width(), caption.height() / 2)));
        painter.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter, shown[band].caption);
        painter.setFont(fittingFont(shown[band].figure, figure.size()));
        painter.drawText(figure, Qt::AlignRight | Qt::AlignVCenter, shown[band].figure);
        painter.setPen(QColor(0xC0, 0xC0, 0xC0));
        // Drawn after the fill and on the band's own last row of pixels, so the next band does not
        // paint over it.
        painter.drawLine(area.bottomLeft(), area.bottomRight());
    }
}

} // namespace dravo
