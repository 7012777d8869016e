#include "counting/PressSpeed.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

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

INSTANTIATE_TEST_SUITE_P(Cases, PressSpeedText, ::testing::Values(
    SpeedCase{12'400, 4'753, "12 400 экз/ч · до конца 0:23"},
    SpeedCase{12'449, 4'753, "12 400 экз/ч · до конца 0:23"},
    SpeedCase{36'000, 100'000, "36 000 экз/ч · до конца 2:47"},
    SpeedCase{1'234'567, 2, "1 234 600 экз/ч · до конца 0:01"},
    SpeedCase{30, 10, "100 экз/ч · до конца 0:20"},
    // Standing still or the run reached: nothing.
    SpeedCase{0, 500, ""},
    SpeedCase{-800, 500, ""},
    SpeedCase{12'400, 0, ""},
    SpeedCase{12'400, -7, ""}));
