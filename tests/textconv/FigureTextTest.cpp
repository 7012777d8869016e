// Figures as every window, paper and file writes them: the same bytes whatever the
// machine's own locale says.
#include "textconv/FigureText.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <functional>

namespace dravo {

namespace {

// One row of the table: a call that makes a text and the text it must give. Rows are independent,
// so new ones can go in anywhere.
struct TextCase
{
    const char *what;
    // Kept as a call and not as a finished string: the table is built once, before any test sets
    // its locale, so a stored string would have been made under the start-up locale and the test
    // would prove nothing.
    std::function<QString()> text;
    const char *expected;
};

using std::chrono::seconds;

// Rows sit at the edges of rounding. 12450 is 124,5 hundreds and goes up to 12 500, while 12449
// stays at 12 400. 1 of 2000 is 0,05 per cent and goes up to 0,1. 13000 copies at 12000 an hour
// take 65 minutes. An age is cut instead: 3599 seconds are still 59 minutes. For -7 hundredths the
// minus must survive a whole part of zero. The largest hundredths value lies beyond 2^53, so a
// detour through double would change its last digits.
const TextCase cases[] = {
    // Thousands apart with a plain space (U+0020), never the locale's no-break one.
    {"grouped 0", [] { return groupedThousands(0); }, "0"},
    {"grouped 999", [] { return groupedThousands(999); }, "999"},
    {"grouped 1000", [] { return groupedThousands(1000); }, "1 000"},
    {"grouped 1234567", [] { return groupedThousands(1'234'567); }, "1 234 567"},
    {"grouped -1234", [] { return groupedThousands(-1234); }, "-1 234"},
    {"grouped -123", [] { return groupedThousands(-123); }, "-123"},
    // Metres: a decimal comma, two digits after it, no grouping.
    {"hundredths 0", [] { return hundredthsText(0); }, "0,00"},
    {"hundredths 5", [] { return hundredthsText(5); }, "0,05"},
    {"hundredths 123456", [] { return hundredthsText(123'456); }, "1234,56"},
    {"hundredths -7", [] { return hundredthsText(-7); }, "-0,07"},
    {"hundredths -123400", [] { return hundredthsText(-123'400); }, "-1234,00"},
    {"hundredths, a year of a press", [] { return hundredthsText(900'719'925'474'099'123); }, "9007199254740991,23"},
    // Per cent to a tenth, half up; none of nothing.
    {"percent of none", [] { return percentText(5, 0); }, ""},
    {"percent 1 of 8", [] { return percentText(1, 8); }, "12,5"},
    {"percent 1 of 3", [] { return percentText(1, 3); }, "33,3"},
    {"percent 2 of 3", [] { return percentText(2, 3); }, "66,7"},
    {"percent 1 of 2000", [] { return percentText(1, 2000); }, "0,1"},
    {"percent all", [] { return percentText(7, 7); }, "100,0"},
    // Durations with hours always, and with hours only once there are any.
    {"seconds 0", [] { return secondsText(0); }, "0:00:00"},
    {"seconds 3930", [] { return secondsText(3930); }, "1:05:30"},
    {"seconds 100 hours", [] { return secondsText(360'000); }, "100:00:00"},
    {"seconds negative", [] { return secondsText(-1); }, ""},
    {"elapsed 45", [] { return elapsedText(seconds(45)); }, "0:45"},
    {"elapsed 3599", [] { return elapsedText(seconds(3599)); }, "59:59"},
    {"elapsed 3600", [] { return elapsedText(seconds(3600)); }, "1:00:00"},
    {"elapsed 3723", [] { return elapsedText(seconds(3723)); }, "1:02:03"},
    {"minutes 59", [] { return minutesText(59); }, "59 мин"},
    {"minutes 60", [] { return minutesText(60); }, "1 ч 00 мин"},
    {"minutes 65", [] { return minutesText(65); }, "1 ч 05 мин"},
    {"ago 59", [] { return agoText(59); }, "59 с назад"},
    {"ago 60", [] { return agoText(60); }, "1 мин назад"},
    {"ago 3599", [] { return agoText(3599); }, "59 мин назад"},
    {"ago 3600", [] { return agoText(3600); }, "1 ч 00 мин назад"},
    {"ago 7500", [] { return agoText(7500); }, "2 ч 05 мин назад"},
    {"silence 62", [] { return silenceText(seconds(62)); }, "нет данных 1:02"},
    // Speeds to a hundred copies, a hundred at the least; the time left to the minute above.
    {"speed 12449", [] { return copiesPerHourText(12'449); }, "12 400 экз/ч"},
    {"speed 12450", [] { return copiesPerHourText(12'450); }, "12 500 экз/ч"},
    {"speed 30", [] { return copiesPerHourText(30); }, "100 экз/ч"},
    {"speed under one", [] { return copiesPerHourText(0.5); }, ""},
    {"time left 1 copy", [] { return timeLeftText(36'000, 1); }, "1 мин"},
    {"time left 13000 at 12000", [] { return timeLeftText(12'000, 13'000); }, "1 ч 05 мин"},
    {"time left none", [] { return timeLeftText(12'000, 0); }, ""},
    {"time left standing", [] { return timeLeftText(0, 500); }, ""},
    // Dates and times, zero-padded.
    {"day", [] { return dayText(QDate(2026, 3, 7)); }, "07.03.2026"},
    {"minute", [] { return minuteText(QTime(8, 5, 9)); }, "08:05"},
    {"second", [] { return secondText(QTime(8, 5, 9)); }, "08:05:09"},
    {"moment", [] { return momentText(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 30))); }, "23:59 31.12.2026"},
    {"day and second", [] { return dayAndSecondText(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 30))); }, "31.12 23:59:30"},
};

// The parameter is the language whose locale is the default while the test body runs.
class FigureText : public ::testing::TestWithParam<QLocale::Language>
{
protected:
    // Sets the locale that a QLocale built without arguments takes up, so a formatter leaning on
    // it would give different text.
    void SetUp() override { QLocale::setDefault(QLocale(GetParam())); }
    // The default belongs to the whole process, so the C locale is set again to keep later tests
    // from running under this one.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_P(FigureText, WritesTheSameBytesWhateverTheMachinesLocale)
{
    // Compares UTF-8 bytes, so a no-break space in place of a plain one fails although both look
    // alike. EXPECT goes on after a failure, and one run therefore reports every wrong row by its
    // name.
    for (const TextCase &c : cases)
        EXPECT_EQ(c.text().toUtf8().toStdString(), std::string(c.expected)) << c.what;
}

// The whole table runs once per language. They differ in decimal sign and grouping: English writes
// 1,234.56 and German 1.234,56. No name generator is given, so GoogleTest numbers the runs from 0
// in this order, and a failure in run 2 is the German one.
INSTANTIATE_TEST_SUITE_P(Locales, FigureText,
                         ::testing::Values(QLocale::Russian, QLocale::English, QLocale::German, QLocale::Arabic));

} // namespace

} // namespace dravo
