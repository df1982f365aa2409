/*
 * Keeps delayed movie loads in one queue, with a single timer armed for the entry at the front.
 * LoadAfter arms it when an unpaused queue gets its first entry; RunL takes the front entry off,
 * loads it and calls Start for the next. Pause stops the timer but keeps the queue.
 */
#include "host/flash_load_timer.h"

#include "action/classes/movie_clip_class.h"
#include "foundation/draw_thread.h"
#include "foundation/limits.h"
#include "player/clip_loader.h"

namespace {

/// Movies rely on their delay being taken as microseconds.
constexpr uint32_t kDelayUnitsPerMillisecond = 1000;

}  // namespace

CFlashLoadTimer::CFlashLoadTimer() { gLoadQueues.delayed = this; }

CFlashLoadTimer::~CFlashLoadTimer() {
    if (gLoadQueues.delayed == this) gLoadQueues.delayed = nullptr;
    CancelLoad();
}

void CFlashLoadTimer::LoadAfter(LoadRequestPtr request) {
    if (!request || queue_.size() >= limits::kWaitingLoads) return;
    queue_.insert(paused_ ? queue_.begin() : queue_.end(), GetLoadInfo(std::move(request)))->markTarget(true);
    if (!paused_ && queue_.size() == 1) Start();
}

void CFlashLoadTimer::Start() {
    if (queue_.empty()) return;
    Cancel();
    const auto delay = static_cast<uint32_t>(queue_.front().request->delay);
    // A delay of 40000 waits 40 ms, and one below 1000 waits 0.
    After(static_cast<int>(delay / kDelayUnitsPerMillisecond), drawThread());
}

void CFlashLoadTimer::RunL() {
    // CancelLoad for one clip can empty the queue while the timer runs on.
    if (queue_.empty()) return;
    // Off the queue before the load, so entries added or cancelled meanwhile leave this request
    // alone.
    const LoadRequestPtr request = std::move(queue_.front().request);
    queue_.pop_front();
    // Loading calls the host, which may destroy the engine and this timer with it.
    const Weak<CFlashLoadTimer> alive = this;
    ddPlayer_loadMovie(request.get(), true);
    if (alive) Start();
}

void CFlashLoadTimer::Pause() {
    paused_ = true;
    Stop();
}

void CFlashLoadTimer::Continue() {
    paused_ = false;
    Start();
}

void CFlashLoadTimer::CancelLoad() {
    Stop();
    queue_.clear();
}

void CFlashLoadTimer::CancelLoad(_ddActionMovieClip* clip) {
    if (!clip) return;
    clip->pendingLoad = false;
    queue_.remove_if([clip](const CLoadMovieInfo& entry) { return entry.isFor(clip); });
}
