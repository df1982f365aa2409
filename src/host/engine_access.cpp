#include "host/engine_access.h"

#include <condition_variable>
#include <mutex>
#include <utility>

#include "foundation/PetThread/thread.h"
#include "foundation/guarded.h"
#include "foundation/immortal.h"
#include "host/flash_engine.h"

namespace {

enum class Phase { kOpen, kClosing, kDeleting };

struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    Phase phase = Phase::kOpen;
    int pins = 0;
};

Gate& gate() {
    static Immortal<Gate> instance;
    return *instance;
}

thread_local int threadImageHolds = 0;
thread_local int threadPins = 0;
/// This thread has closed the engine and has not seen it go yet.
thread_local bool threadOwesDeletion = false;

/// False on a thread that the engine's end would itself wait for: one inside the engine, or one that the engine joins.
bool mayAwaitDeletion() {
    const Thread* thread = Thread::Current();
    return threadPins == 0 && !engineLock().CurrentThreadIsOwner() && !(thread && thread->IsOwned());
}

/// Of the threads that wait here, the first to see the pins gone deletes the engine.
void awaitDeletion() {
    const ImageHoldsSuspended suspended;
    Gate& state = gate();
    std::unique_lock lock(state.mutex);
    state.changed.wait(lock,
                       [&] { return state.phase == Phase::kOpen || (state.phase == Phase::kClosing && !state.pins); });
    if (state.phase == Phase::kOpen) return;

    state.phase = Phase::kDeleting;
    lock.unlock();
    runGuarded([] {
        if (auto* frame = MPetPluginObserver::GetInstance()) frame->UnLoadPlugin(CFlashEngine::kClassName);
    });
    lock.lock();
    state.phase = Phase::kOpen;
    state.changed.notify_all();
}

bool addPin() {
    const std::lock_guard lock(gate().mutex);
    if (gate().phase != Phase::kOpen) return false;
    ++gate().pins;
    ++threadPins;
    return true;
}

void removePin() {
    const std::lock_guard lock(gate().mutex);
    --threadPins;
    if (--gate().pins == 0) gate().changed.notify_all();
}

CFlashEngine* existingEngine() {
    MPetPluginObserver* frame = MPetPluginObserver::GetInstance();
    return frame ? static_cast<CFlashEngine*>(frame->FindPlugin(CFlashEngine::kClassName)) : nullptr;
}

}  // namespace

CriticalSection& imageLock() {
    static Immortal<CriticalSection> lock;
    return *lock;
}

void holdImageForHost() noexcept {
    imageLock().Enter();
    ++threadImageHolds;
}

void releaseImageForHost() noexcept {
    if (threadImageHolds == 0) return;
    --threadImageHolds;
    imageLock().Leave();
}

ImageHoldsSuspended::ImageHoldsSuspended() noexcept : holds_(threadImageHolds) {
    for (int i = 0; i < holds_; ++i) releaseImageForHost();
}

ImageHoldsSuspended::~ImageHoldsSuspended() {
    for (int i = 0; i < holds_; ++i) holdImageForHost();
}

EnginePin::Admission::Admission(bool waits) : waits_(waits), admitted_(addPin()) {
    while (!admitted_ && waits && mayAwaitDeletion()) {
        awaitDeletion();
        admitted_ = addPin();
    }
}

EnginePin::Admission::~Admission() {
    if (!admitted_) return;
    removePin();
    if (!mayAwaitDeletion()) return;
    const bool owed = std::exchange(threadOwesDeletion, false);
    if ((waits_ || owed) && isEngineClosing()) awaitDeletion();
}

EnginePin::EnginePin(EngineLookup lookup) : admission_(lookup == EngineLookup::kWaiting) {
    if (!admission_) return;
    engine_ = existingEngine();
    if (engine_ || lookup == EngineLookup::kExisting) return;
    if (lookup == EngineLookup::kWaiting) {
        engine_ = CFlashEngine::GetInstance();
        return;
    }
    // Otherwise only if the engine lock can be had at once; it is held while the engine is made.
    if (const CritScope lock{engineLock(), std::try_to_lock}) engine_ = CFlashEngine::GetInstance();
}

void destroyEngine() {
    const EnginePin::Admission admission(true);
    if (!admission) return;
    const EngineScope lock;
    {
        const std::lock_guard gateLock(gate().mutex);
        gate().phase = Phase::kClosing;
    }
    threadOwesDeletion = true;
    quitDrawThread();
    if (CFlashEngine* engine = existingEngine()) {
        engine->Stop();
        // A quitting loop still delivers what is due.
        MessageQueueManager::Clear(engine);
    }
}

bool isEngineClosing() {
    const std::lock_guard lock(gate().mutex);
    return gate().phase != Phase::kOpen;
}
