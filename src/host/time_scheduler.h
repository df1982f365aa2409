// Paces the frames: each is due one interval after the one before was due, so a late frame shortens the next wait.
#pragma once

#include <cstdint>
#include <optional>

/// Times are milliseconds of a monotonic clock that may wrap.
class CTimeScheduler {
public:
    /// Late frames still leave the processor this long to the host.
    static constexpr int kShortestDelay = 10;

    /// The pace starts afresh.
    void SetInterval(int ms);
    /// For the next frame only. The smallest one asked for wins.
    void SetNextInterval(int ms);
    /// -1 before the first SetInterval.
    int GetInterval() const { return iInterval; }

    /// The delay until the next frame. A `playerInterval` above 0 becomes the interval from the frame after it on.
    int NextFrameTime(int playerInterval, uint32_t now);

private:
    int iInterval = -1;
    std::optional<uint32_t> iLastTick;
    int iLastDelay = -1;
    std::optional<int> iNextInterval;
};
