/*
 * Checks how numbers become text for the reader: fixed decimals, decimal gigabytes, a
 * done-of-total amount and the time left. The cases sit mostly at rounding edges.
 */
#include <gtest/gtest.h>

#include "core/text/Format.h"

namespace korv {
namespace {

TEST(Format, FixedDecimalsRoundLikePrintf)
{
    // 3.25 is exact in binary and so a true tie, which goes to the even digit: "3.2". 0.9996
    // carries over to "1.000".
    struct Case {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {0.5, 3, "0.500"},    {1.0, 3, "1.000"}, {0.0, 3, "0.000"}, {0.12345, 3, "0.123"},
        {0.9996, 3, "1.000"}, {3.0, 1, "3.0"},   {3.25, 1, "3.2"},  {18.123777419, 1, "18.1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fixed(c.value, c.decimals), c.text) << c.value;
}

TEST(Format, GigabytesAreDecimal)
{
    EXPECT_EQ(gigabytes(3'000'000'000LL), "3.0");
    EXPECT_EQ(gigabytes(3'200'000'000LL), "3.2");
    EXPECT_EQ(gigabytes(18'123'777'419LL), "18.1");
    EXPECT_EQ(gigabytes(0), "0.0");
}

TEST(Format, AmountOfTotalTakesTheReadersSeparator)
{
    EXPECT_EQ(amountOfTotal(3'200'000'000LL, 16'000'000'000LL, "."), "3.2 of 16.0 GB");
    EXPECT_EQ(amountOfTotal(3'249'000'000LL, 17'123'777'419LL, ","), "3,2 of 17,1 GB");
    // 0.96 GB rounds up to 1.0.
    EXPECT_EQ(amountOfTotal(0, 960'000'000LL, "."), "0.0 of 1.0 GB");
}

// Rounding comes before the split into hours: 59 min 31 s becomes 60 minutes and so "about 1 h
// left", without a minutes part.
TEST(Format, TimeLeftToTheMinute)
{
    struct Case {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "less than a minute left"},     {29, "less than a minute left"},     {31, "about 1 min left"},
        {119, "about 2 min left"},          {59 * 60 + 29, "about 59 min left"}, {59 * 60 + 31, "about 1 h left"},
        {80 * 60, "about 1 h 20 min left"}, {125 * 60, "about 2 h 5 min left"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(timeLeft(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace korv
