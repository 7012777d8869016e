#include "run/Metres.h"
#include "support/QtPrinters.h"
#include "textconv/FieldText.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace dravo {

using namespace fieldtext;

namespace {

// A metres field is written as the general text, read back and then given two decimals:
// the input of the two-decimal text is always the double a field text converts to.
QString twoDecimalsOfField(const QString &fieldText)
{
    return decimalText(double(parseReal(fieldText)));
}

} // namespace

TEST(Metres, TheArithmeticRunsInExtendedPrecision)
{
    // Everything below depends on it: a plain double would round 2,675 and 1000 × 387,359
    // differently on some rows.
    ASSERT_EQ(LDBL_MANT_DIG, 64) << "long double is not the 80-bit extended real on this build";
}

TEST(Metres, TwoDecimalTextOfFieldTexts)
{
    struct Case
    {
        const char *field;
        const char *expected;
    };
    const Case cases[] = {
        {"387,359", "387,36"},
        {"1,125", "1,13"},     // the second rounding is half up, not to even
        {"2,675", "2,68"},     // the nearest double lies below: the four-decimal step saves it
        {"0,00496", "0,01"},   // 49,6 units become 50, then round up
        {"0,03125", "0,03"},   // 312,5 units go to the even 312
        {"9,995", "10,00"},    // the carry reaches the integer digits
        {"-0,0012", "-0,00"},  // the sign stays on a value that rounds to zero
        {"0", "0,00"},
        {"325,3824", "325,38"},
        {"-0,387359", "-0,39"},
        {"1234567,8", "1234567,80"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(twoDecimalsOfField(QString::fromUtf8(c.field)), QString::fromUtf8(c.expected))
            << "field text " << c.field;
}

TEST(Metres, LengthCountToBothMetresFields)
{
    // The chain the handler runs: general text of the linear metres, its two-decimal text,
    // then the square metres from that two-decimal text, and their two-decimal text.
    struct Case
    {
        qint32 lengthCount;
        qint32 format;
        const char *linearGeneral;
        const char *linear;
        const char *squareGeneral;
        const char *square;
    };
    const Case cases[] = {
        {1000, 84, "387,359", "387,36", "325,3824", "325,38"},
        {1000, 126, "387,359", "387,36", "488,0736", "488,07"},
        {1000, 168, "387,359", "387,36", "650,7648", "650,76"},
        {1, 84, "0,387359", "0,39", "0,3276", "0,33"},
        {0, 84, "0", "0,00", "0", "0,00"},
        {-1, 84, "-0,387359", "-0,39", "-0,3276", "-0,33"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.lengthCount << ", format " << c.format);
        const QString linearGeneral = generalText(linearMetres(c.lengthCount));
        EXPECT_EQ(linearGeneral, QString::fromUtf8(c.linearGeneral));
        const QString linear = twoDecimalsOfField(linearGeneral);
        EXPECT_EQ(linear, QString::fromUtf8(c.linear));
        const QString squareGeneral = generalText(squareMetres(c.format, parseReal(linear)));
        EXPECT_EQ(squareGeneral, QString::fromUtf8(c.squareGeneral));
        EXPECT_EQ(twoDecimalsOfField(squareGeneral), QString::fromUtf8(c.square));
    }
}

} // namespace dravo
