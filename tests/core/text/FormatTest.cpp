#include <gtest/gtest.h>

#include "text/Format.h"

namespace korv {
namespace {

TEST(Format, FixedDecimalsRoundLikePrintf)
{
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

}  // namespace
}  // namespace korv
