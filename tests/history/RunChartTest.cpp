// The chart of a run: the speed between points, the axes and their units, and what is
// drawn for no point, one and many.
#include "history/HistoryFixture.h"
#include "history/RunChartView.h"
#include "reports/RunChart.h"
#include "support/QtPrinters.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>
#include <gtest/gtest.h>

namespace dravo {

namespace {

constexpr qint64 hourMs = 3600 * 1000;

QDateTime at(int hour, int minute, int second = 0)
{
    // No time spec is given, so this is local time and its epoch value depends on the machine's
    // zone. Expected results are therefore written relative to a converted point or as clock
    // texts, never as absolute milliseconds.
    return QDateTime(QDate(2026, 1, 14), QTime(hour, minute, second));
}

// A device that keeps the texts painted on it and nothing else.
class TextRecorder : public QPaintDevice
{
public:
    // Declared before m_engine, which keeps a reference to it, so the list is built first and
    // destroyed last.
    QStringList texts;

    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    // The values have to agree with each other: at 96 dpi, 800 pixels are about 211.7 mm and 400
    // pixels about 105.8 mm.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return 800;
        case PdmHeight: return 400;
        case PdmWidthMM: return 211;
        case PdmHeightMM: return 106;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        // Qt reads this metric as a fixed-point ratio, so a ratio of 1 is reported as the scale
        // factor itself.
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        // Claiming all features keeps QPainter from emulating missing ones, so text arrives at
        // drawTextItem as text.
        explicit Engine(QStringList &texts) : QPaintEngine(AllFeatures), m_texts(texts) {}
        // QPainter refuses to start on a device whose engine returns false here, and nothing would
        // be recorded.
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPath(const QPainterPath &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        // Qt may split one string into several text items, so an entry in the list can be just a
        // piece of what was drawn.
        void drawTextItem(const QPointF &, const QTextItem &item) override { m_texts << item.text(); }
        Type type() const override { return User; }

    private:
        QStringList &m_texts;
    };
    // Mutable because paintEngine() is const yet must hand out a non-const pointer.
    mutable Engine m_engine{texts};
};

QStringList textsDrawn(const RunChartContent &content)
{
    TextRecorder device;
    QPainter painter(&device);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    paintRunChart(painter, QRectF(0, 0, 800, 400), content);
    painter.end();
    return device.texts;
}

// Keeps the order of the axis, so comparing the result also checks the order of the marks.
QStringList markTexts(const ChartAxis &axis)
{
    QStringList texts;
    for (const AxisMark &mark : axis.marks)
        texts << mark.text;
    return texts;
}

} // namespace

TEST(RunChart, SpeedIsTheCopiesBetweenTwoPointsOverTheirTimeInAnHour)
{
    struct Case
    {
        const char *name;
        QList<CountSample> samples;
        // Indexes into samples where a later session begins: {2} below means that the third point
        // opens a new one.
        QList<int> sessionStarts;
        QList<SpeedStep> steps;
    };
    const qint64 t0 = at(9, 0).toMSecsSinceEpoch();
    // Speed is copies * 3600000 / ms: 200 in 10 s give 72000, and 10000 in 30 minutes give 20000.
    // Standing still gives a step of speed 0, but a falling counter, two points at one moment and
    // the gap between sessions give no step at all.
    const Case cases[] = {
        {"none", {}, {}, {}},
        {"one point", {{at(9, 0), 500, 0}}, {}, {}},
        {"200 copies in 10 s", {{at(9, 0), 0, 0}, {at(9, 0, 10), 200, 0}}, {}, {{t0, t0 + 10000, 72000}}},
        {"a stop then a run",
         {{at(9, 0), 0, 0}, {at(9, 1), 0, 0}, {at(9, 31), 10000, 0}},
         {},
         {{t0, t0 + 60000, 0}, {t0 + 60000, t0 + 31 * 60000, 20000}}},
        {"the counter zeroed", {{at(9, 0), 900, 0}, {at(9, 0, 10), 0, 0}, {at(9, 0, 20), 100, 0}}, {},
         {{t0 + 10000, t0 + 20000, 36000}}},
        {"two points at one moment", {{at(9, 0), 0, 0}, {at(9, 0), 50, 0}}, {}, {}},
        // The job's next session an hour later: no speed over the pause.
        {"two sessions of a job",
         {{at(9, 0), 0, 0}, {at(9, 0, 10), 200, 0}, {at(10, 0, 10), 200, 0}, {at(10, 0, 20), 300, 0}},
         {2},
         {{t0, t0 + 10000, 72000}, {t0 + 3610000, t0 + 3620000, 36000}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(speedSteps(c.samples, c.sessionStarts), c.steps);
    }
}

TEST(RunChart, AxesCarryTheirUnitsAndRoundMarksFromZero)
{
    // 60,000 copies an hour for an hour and a half.
    const RunChartAxes axes = chartAxesOf(steadyTimeline(at(9, 10), 91, 60, 1000));
    EXPECT_EQ(axes.count.caption, "Экземпляры, экз.");
    EXPECT_EQ(axes.speed.caption, "Скорость, экз./ч");
    EXPECT_EQ(axes.time.caption, "Время, ч:мин");
    // 90 intervals of 1000 add up to 90000 copies, so marks 20000 apart run on to 100000 and the
    // axis ends on that last mark. The speed is exactly 60000, already a round mark, so its axis
    // needs no further one.
    EXPECT_EQ(markTexts(axes.count), (QStringList{"0", "20000", "40000", "60000", "80000", "100000"}));
    EXPECT_EQ(axes.count.high, 100000);
    EXPECT_EQ(markTexts(axes.speed), (QStringList{"0", "20000", "40000", "60000"}));
}

TEST(RunChart, TimeIsMarkedAtWholeHoursForALongRunAndAtMinutesForAShortOne)
{
    struct Case
    {
        const char *name;
        QDateTime start;
        int points;
        int secondsApart;
        QStringList marks;
    };
    // The span is (points - 1) * secondsApart: 31 points 600 s apart cover 09:10 to 14:10. Unlike
    // the count axis, the marks stay inside the span, at whole multiples of their step, so the
    // first is 10:00 and the last 14:00. A single point has no span of its own, yet still gets
    // marks on both sides of it.
    const Case cases[] = {
        {"five hours", at(9, 10), 31, 600, {"10:00", "11:00", "12:00", "13:00", "14:00"}},
        {"an hour and a half", at(9, 10), 10, 600, {"09:15", "09:30", "09:45", "10:00", "10:15", "10:30"}},
        {"seven minutes", at(9, 10, 30), 43, 10, {"09:11", "09:12", "09:13", "09:14", "09:15", "09:16", "09:17"}},
        {"one point", at(9, 10, 30), 1, 10, {"09:06", "09:08", "09:10", "09:12", "09:14"}},
        {"two hours", at(23, 10), 13, 600, {"23:15", "23:30", "23:45", "00:00", "00:15", "00:30", "00:45", "01:00"}},
        {"over midnight", at(22, 10), 31, 600, {"23:00", "00:00", "01:00", "02:00", "03:00"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(markTexts(chartAxesOf(steadyTimeline(c.start, c.points, c.secondsApart, 100)).time), c.marks);
    }
}

TEST(RunChart, DrawsTheAxesWithTheirUnitsAndMarksForNoneOneAndManyPoints)
{
    const QList<QList<CountSample>> timelines = {{}, steadyTimeline(at(9, 10), 1, 10, 0),
                                                 steadyTimeline(at(9, 10), 500, 10, 200)};
    for (const QList<CountSample> &samples : timelines) {
        SCOPED_TRACE(samples.size());
        const QStringList drawn = textsDrawn({QStringLiteral("Тираж 10000"), samples, QStringLiteral("Нет точек"), {}});
        // Joined without a separator, so a caption that was painted in several pieces is still
        // found whole.
        const QString all = drawn.join(QString());
        for (const QString &caption : {QStringLiteral("Тираж 10000"), QStringLiteral("Экземпляры, экз."),
                                       QStringLiteral("Скорость, экз./ч"), QStringLiteral("Время, ч:мин")})
            EXPECT_TRUE(all.contains(caption)) << caption.toStdString();
        // Checks both directions: the message must appear without points and must not appear with
        // them, though it is passed every time.
        EXPECT_EQ(all.contains(QStringLiteral("Нет точек")), samples.isEmpty());
        if (samples.isEmpty())
            continue;
        const RunChartAxes axes = chartAxesOf(samples);
        for (const ChartAxis *axis : {&axes.count, &axes.speed, &axes.time}) {
            // Without this an axis with no marks would pass, as the loop below would have nothing
            // to check.
            ASSERT_FALSE(axis->marks.isEmpty());
            // Looked up as whole entries, not in the joined text, where "0" would be found inside
            // "10000".
            for (const AxisMark &mark : axis->marks)
                EXPECT_TRUE(drawn.contains(mark.text)) << mark.text.toStdString();
        }
    }
}

namespace {

// Pixels of a colour's hue, antialiased edges included: navy (blue well above red and
// green) or maroon (red well above green and blue).
int navyishPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The comparison adds 0 or 1. Greys have near equal channels and don't count. Navy (0,
            // 0, 128) mixed half with white is about (128, 128, 192), 64 apart, and still counts;
            // a fainter edge doesn't.
            count += c.blue() > c.red() + 60 && c.blue() > c.green() + 60;
        }
    }
    return count;
}

int maroonishPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.red() > c.green() + 60 && c.red() > c.blue() + 60;
        }
    }
    return count;
}

} // namespace

TEST(RunChart, TheWindowsChartDrawsTheCountInNavyAndTheSpeedInMaroon)
{
    // The baseline: same size but no points, so colour that both images share, such as captions,
    // cancels out in the comparison.
    RunChartView empty(nullptr);
    empty.resize(600, 300);
    empty.setContent({QString(), {}, QStringLiteral("Выберите тираж в таблице"), {}});
    const QImage nothing = empty.grab().toImage();

    RunChartView chart(nullptr);
    chart.resize(600, 300);
    // 200 copies every 10 s is a constant 72000 an hour, so the count climbs while the speed stays
    // level.
    chart.setContent({QStringLiteral("Тираж 10000"), steadyTimeline(at(9, 10), 300, 10, 200), QString(), {}});
    const QImage drawn = chart.grab().toImage();

    // The grabbed image is scaled by the device pixel ratio, and the pixel thresholds below hold
    // for a ratio of 1. At 2 it would be 1200 by 600.
    ASSERT_EQ(drawn.size(), QSize(600, 300));
    // The lines add their colour to what the captions alone have.
    EXPECT_GT(navyishPixels(drawn), navyishPixels(nothing) + 500);
    EXPECT_GT(maroonishPixels(drawn), maroonishPixels(nothing) + 300);
}

} // namespace dravo
