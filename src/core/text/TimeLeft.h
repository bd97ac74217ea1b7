#pragma once

#include <chrono>
#include <optional>

namespace korv {

// The time a transfer still needs, from its pace smoothed over the last
// several seconds, so that the estimate does not jump with each file.
class TimeLeft {
public:
    using Clock = std::chrono::steady_clock;

    // Bytes done of total, as of now.
    void update(long long done, long long total, Clock::time_point now);
    // Seconds still needed; none until a few seconds of the pace are known.
    std::optional<double> seconds() const;

private:
    std::optional<Clock::time_point> last_;
    long long lastDone_ = 0;
    long long remaining_ = 0;
    double rate_ = 0;      // bytes a second, smoothed
    double measured_ = 0;  // seconds of the pace seen
};

}  // namespace korv
