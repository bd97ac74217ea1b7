#include "core/text/TimeLeft.h"

#include <algorithm>
#include <cmath>

namespace korv {

namespace {

// Shorter steps are gathered into one: a pace over a few milliseconds says
// little.
constexpr double shortestStep = 0.5;
// How long the pace of the past weighs: about a third of it after this long.
constexpr double memory = 10;
// A step's pace counts as at most this many times the smoothed one, or
// that share of it: one file from the cache, or one slow file, is not the
// pace of the rest.
constexpr double leap = 3;
// The pace seen for this long makes an estimate.
constexpr double enoughSeen = 3;

}  // namespace

void TimeLeft::update(long long done, long long total, Clock::time_point now)
{
    remaining_ = total - done;
    if (!last_) {
        last_ = now;
        lastDone_ = done;
        return;
    }
    const double step = std::chrono::duration<double>(now - *last_).count();
    if (step < shortestStep)
        return;
    double pace = static_cast<double>(done - lastDone_) / step;
    if (measured_ > 0)
        pace = std::clamp(pace, rate_ / leap, rate_ * leap);
    rate_ = measured_ == 0 ? pace : rate_ + (1 - std::exp(-step / memory)) * (pace - rate_);
    measured_ += step;
    last_ = now;
    lastDone_ = done;
}

std::optional<double> TimeLeft::seconds() const
{
    if (measured_ < enoughSeen || rate_ <= 0)
        return std::nullopt;
    return static_cast<double>(remaining_) / rate_;
}

}  // namespace korv
