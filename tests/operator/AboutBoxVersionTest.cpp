// The about box shows the package's version, in the free space between its text and its
// button, whole and readable.
#include "testkit/ProgramHarness.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace dravo {

namespace {

// Starts the whole program for each test and examines the about box's version label: its text, its
// place among the other controls, and the pixels it paints. For the last, a pixel counts when its
// blue is more than 40 above twice its red and twice its green, so (0, 0, 128) counts while black,
// white and greys do not.
int navyishPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.blue() > 2 * c.red() + 40 && c.blue() > 2 * c.green() + 40;
        }
    return count;
}

} // namespace

TEST(AboutBoxVersion, ShowsThePackagesVersion)
{
    ProgramHarness app;
    app.start();
    auto *version = app.aboutBox().findChild<QLabel *>("versionLabel");
    ASSERT_NE(version, nullptr);
    // PROGRAM_VERSION must be a string literal, as the compiler joins it to the prefix.
    EXPECT_EQ(version->text(), QStringLiteral("Версия " PROGRAM_VERSION));
}

TEST(AboutBoxVersion, TheVersionKeepsClearOfTheOtherControlsAndFitsItsPlace)
{
    ProgramHarness app;
    app.start();
    QDialog &box = app.aboutBox();
    auto *version = box.findChild<QLabel *>("versionLabel");
    ASSERT_NE(version, nullptr);
    // geometry() is relative to the parent, so these comparisons suit controls placed directly in
    // the box.
    EXPECT_TRUE(box.rect().contains(version->geometry()));
    for (const char *name : {"Image1", "Label1", "BitBtn1"}) {
        auto *other = box.findChild<QWidget *>(name);
        ASSERT_NE(other, nullptr) << name;
        EXPECT_FALSE(version->geometry().intersects(other->geometry())) << name;
    }
    const QRect textRect = version->fontMetrics().boundingRect(version->text());
    // Text too large for its label would be cut off without changing the geometry checked above.
    EXPECT_LE(textRect.width(), version->contentsRect().width());
    EXPECT_LE(version->fontMetrics().height(), version->contentsRect().height());
}

TEST(AboutBoxVersion, TheVersionIsDrawnInTheBoxsNavy)
{
    ProgramHarness app;
    app.start();
    QDialog &box = app.aboutBox();
    box.show();
    auto *version = box.findChild<QLabel *>("versionLabel");
    ASSERT_NE(version, nullptr);
    const QImage shown = box.grab(version->geometry()).toImage();
    // A floor rather than an exact count, since smoothing and fonts change how many pixels are
    // fully coloured.
    EXPECT_GE(navyishPixels(shown), 20) << "the strokes of the version's characters";
    box.hide();
}

} // namespace dravo
