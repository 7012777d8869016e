/*
 * Pins the exact wording shown to the operator for press speed with the time left, and for the
 * time since data last came.
 */
#include "counting/PressSpeed.h"
#include "support/QtPrinters.h"
#include "textconv/FigureText.h"

#include <gtest/gtest.h>

namespace dravo {

struct SpeedCase
{
    double copiesPerHour;
    qint64 remaining;
    const char *shown;
};

class PressSpeedText : public ::testing::TestWithParam<SpeedCase>
{
};

TEST_P(PressSpeedText, ReadsAsTheOperatorSaysIt)
{
    EXPECT_EQ(PressSpeed::speedText(GetParam().copiesPerHour, GetParam().remaining), QString::fromUtf8(GetParam().shown));
}

// The shown speed is rounded to the nearest hundred but never below 100, while the time comes from
// the unrounded speed: 10 copies at 30 an hour take 20 min although 100 is shown. Part minutes
// count up, so 2 copies at full speed still read 1 min.
INSTANTIATE_TEST_SUITE_P(Cases, PressSpeedText, ::testing::Values(
    SpeedCase{12'400, 4'753, "12 400 экз/ч · до конца 23 мин"},
    SpeedCase{12'449, 4'753, "12 400 экз/ч · до конца 23 мин"},
    SpeedCase{36'000, 100'000, "36 000 экз/ч · до конца 2 ч 47 мин"},
    SpeedCase{1'234'567, 2, "1 234 600 экз/ч · до конца 1 мин"},
    SpeedCase{30, 10, "100 экз/ч · до конца 20 мин"},
    SpeedCase{12'000, 13'000, "12 000 экз/ч · до конца 1 ч 05 мин"},
    SpeedCase{6'000, 6'000, "6 000 экз/ч · до конца 1 ч 00 мин"},
    SpeedCase{6'000, 5'900, "6 000 экз/ч · до конца 59 мин"},
    // Standing still or the run reached: nothing.
    SpeedCase{0, 500, ""},
    SpeedCase{-800, 500, ""},
    SpeedCase{12'400, 0, ""},
    SpeedCase{12'400, -7, ""}));

TEST(LineSilenceText, CountsUpInMinutesAndSeconds)
{
    using std::chrono::seconds;
    EXPECT_EQ(silenceText(seconds(10)), QStringLiteral("нет данных 0:10"));
    EXPECT_EQ(silenceText(seconds(45)), QStringLiteral("нет данных 0:45"));
    EXPECT_EQ(silenceText(seconds(62)), QStringLiteral("нет данных 1:02"));
    EXPECT_EQ(silenceText(seconds(3599)), QStringLiteral("нет данных 59:59"));
    // From one hour on the minutes are padded too: 3723 s is 3600 + 120 + 3.
    EXPECT_EQ(silenceText(seconds(3723)), QStringLiteral("нет данных 1:02:03"));
}

} // namespace dravo
