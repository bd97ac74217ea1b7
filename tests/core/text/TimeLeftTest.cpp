#include <gtest/gtest.h>

#include "core/text/TimeLeft.h"

namespace korv {
namespace {

using namespace std::chrono_literals;

constexpr long long total = 16'000'000'000LL;

TEST(TimeLeft, NoneUntilThePaceIsKnown)
{
    TimeLeft left;
    const auto start = TimeLeft::Clock::time_point();
    EXPECT_FALSE(left.seconds());
    left.update(0, total, start);
    left.update(100'000'000, total, start + 1s);
    left.update(200'000'000, total, start + 2s);
    EXPECT_FALSE(left.seconds());
    left.update(300'000'000, total, start + 3s);
    ASSERT_TRUE(left.seconds());
    EXPECT_NEAR(*left.seconds(), (total - 300'000'000) / 100e6, 1);
}

// A file that goes ten times faster for a second (it sat in the cache)
// moves the estimate by far less than its own pace would.
TEST(TimeLeft, ABurstMovesTheEstimateALittle)
{
    TimeLeft left;
    auto now = TimeLeft::Clock::time_point();
    long long done = 0;
    for (int second = 0; second <= 20; ++second, now += 1s, done += 100'000'000)
        left.update(done, total, now);
    const double before = *left.seconds();
    left.update(done + 1'000'000'000, total, now);
    const double after = *left.seconds();
    const double atBurstPace = (total - done - 1'000'000'000) / 1e9;
    EXPECT_LT(after, before);
    EXPECT_GT(after, before * 0.75);
    EXPECT_GT(after, atBurstPace * 4);
}

TEST(TimeLeft, ShortStepsAreGathered)
{
    TimeLeft left;
    auto now = TimeLeft::Clock::time_point();
    long long done = 0;
    // Reports every 10 ms at 100 MB a second: the pace is that, not noise.
    for (int step = 0; step <= 400; ++step, now += 10ms, done += 1'000'000)
        left.update(done, total, now);
    ASSERT_TRUE(left.seconds());
    EXPECT_NEAR(*left.seconds(), (total - done + 1'000'000) / 100e6, 2);
}

}  // namespace
}  // namespace korv
