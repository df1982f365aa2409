#include "host/time_scheduler.h"

#include <algorithm>
#include <utility>

void CTimeScheduler::SetInterval(int ms) {
    iInterval = ms;
    iLastTick.reset();
}

void CTimeScheduler::SetNextInterval(int ms) { iNextInterval = std::min(ms, iNextInterval.value_or(ms)); }

int CTimeScheduler::NextFrameTime(int playerInterval, uint32_t now) {
    const int interval = std::exchange(iNextInterval, std::nullopt).value_or(iInterval);
    if (playerInterval > 0 && playerInterval != iInterval) SetInterval(playerInterval);

    // A tick that is asked for before the last one was due, as after a pause, owes that one nothing.
    const int64_t lateness = iLastTick ? std::max<int64_t>(int64_t{now - *iLastTick} - iLastDelay, 0) : 0;
    iLastTick = now;
    iLastDelay = static_cast<int>(std::max<int64_t>(interval - lateness, kShortestDelay));
    return iLastDelay;
}
