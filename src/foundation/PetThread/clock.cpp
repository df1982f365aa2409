#include "foundation/PetThread/clock.h"

#include <algorithm>
#include <ctime>

#include "foundation/PetThread/assertion.h"

namespace common_base {

namespace {

[[maybe_unused]] const uint32_t kLoadTime = StartTime();

}  // namespace

int64_t WideTime() noexcept {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1'000'000;
}

uint32_t StartTime() noexcept {
    static const uint32_t start = Time();
    return start;
}

uint32_t TimeAfter(int elapsed) noexcept {
    PET_ASSERT(elapsed >= 0);
    return Time() + static_cast<uint32_t>(elapsed);
}

}  // namespace common_base

int Deadline::remaining() const noexcept {
    return forever_ ? kForever : static_cast<int>(std::max<int64_t>(end_ - common_base::WideTime(), 0));
}
