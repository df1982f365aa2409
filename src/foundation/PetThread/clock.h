// The thread layer's clock: monotonic milliseconds. The 32-bit form wraps every 49.7 days, so two of its times are
// compared by their signed difference.
#pragma once

#include <cstdint>

namespace common_base {

/// The clock in a form that never wraps.
int64_t WideTime() noexcept;

inline uint32_t Time() noexcept { return static_cast<uint32_t>(WideTime()); }
/// When the library was loaded.
uint32_t StartTime() noexcept;
/// `elapsed` must not be negative.
uint32_t TimeAfter(int elapsed) noexcept;

constexpr int32_t TimeDiff(uint32_t later, uint32_t earlier) noexcept { return static_cast<int32_t>(later - earlier); }
constexpr bool TimeIsLater(uint32_t earlier, uint32_t later) noexcept { return TimeDiff(later, earlier) > 0; }
inline int32_t TimeUntil(uint32_t later) noexcept { return TimeDiff(later, Time()); }

}  // namespace common_base

/// As a time-out: none.
inline constexpr int kForever = -1;

/// The end of a wait of some milliseconds, or of kForever.
class Deadline {
public:
    explicit Deadline(int cms) noexcept : forever_(cms == kForever), end_(common_base::WideTime() + cms) {}

    /// The milliseconds left, or kForever.
    int remaining() const noexcept;

private:
    bool forever_;
    int64_t end_;
};
