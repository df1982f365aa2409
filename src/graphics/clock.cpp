/*
 * Does the arithmetic in 64 bits before cutting to 32.
 */
#include "graphics/clock.h"

#include <sys/time.h>

int32_t dd_getTicks() {
    timeval now{};
    gettimeofday(&now, nullptr);
    return static_cast<int32_t>(int64_t{now.tv_sec} * 1000 + now.tv_usec / 1000);
}
