// Times that hold on a busy machine: the thread's own processor time, and of several tries the shortest.
#pragma once

#include <algorithm>
#include <ctime>
#include <limits>
#include <numeric>
#include <vector>

inline double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec * 1e-9;
}

/// Work that comes in a cycle of unequal steps, such as the frames of a timeline. Each step keeps its own shortest
/// time.
class BestTimes {
public:
    explicit BestTimes(int steps = 1) : seconds_(steps, std::numeric_limits<double>::infinity()) {}

    /// Times the next step of the cycle.
    void time(const auto& work) {
        const double start = threadSeconds();
        work();
        double& best = seconds_[taken_++ % seconds_.size()];
        best = std::min(best, threadSeconds() - start);
    }

    /// The mean over the cycle.
    double microseconds() const {
        return 1e6 * std::accumulate(seconds_.begin(), seconds_.end(), 0.0) / seconds_.size();
    }

private:
    std::vector<double> seconds_;
    size_t taken_ = 0;
};
